// What ends a run early: SIGINT, SIGTERM, SIGHUP, or a closed output pipe
// (SIGPIPE).  While an Interruption lives these are caught, not obeyed at
// once, so that the run can kill its children and remove its scratch
// directories first; then the validator ends by the same signal, and its
// exit status says that it was interrupted.
#pragma once

namespace validator {

class Interruption {
public:
  // Catches the signals; the dispositions before are restored by the
  // destructor.
  Interruption();
  ~Interruption();
  Interruption(const Interruption &) = delete;
  Interruption &operator=(const Interruption &) = delete;

  // The signal that came, or 0.
  static int Signal() noexcept;
  // Readable once a signal came (for poll), or -1 outside an Interruption.
  static int WakeFd() noexcept;
  // In a child process: the dispositions from before, and no descriptor
  // of the parent's.
  static void ForgetInChild() noexcept;

  // Ends the process by the signal that came, with its default action; a
  // signal whose default is not to end it ends it with 128 + the signal.
  [[noreturn]] static void EndByTheSignal() noexcept;
};

} // namespace validator
