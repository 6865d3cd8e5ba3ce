// The caught signals and the pipe that wakes a waiting parent.
#include "tools/validator/interruption.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace validator {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];

volatile std::sig_atomic_t caught = 0;
// The read end, then the write end; both are -1 while there is no pipe.
int wake[2] = {-1, -1};
struct sigaction before[kCount];

// Keeps to what a signal handler may do: set a flag and call write. errno is put back because the
// interrupted code may be about to read it.
extern "C" void Caught(int signal) {
  const int saved = errno;
  if (caught == 0) {
    caught = signal;
  }
  const char byte = 1;
  (void)::write(wake[1], &byte, 1);
  errno = saved;
}

} // namespace

Interruption::Interruption() {
  caught = 0;
  // Non-blocking, so a full pipe cannot hang the handler; a full pipe is readable anyway. It is
  // opened before the handlers are set, so they find it ready.
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake[0] = wake[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = Caught;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kCount; ++i) {
    ::sigaction(kSignals[i], &action, &before[i]);
  }
}

Interruption::~Interruption() {
  for (int i = 0; i < kCount; ++i) {
    ::sigaction(kSignals[i], &before[i], nullptr);
  }
  // Closed only after the old dispositions are back, so that no handler writes to a closed
  // descriptor.
  for (int &fd : wake) {
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
}

int Interruption::Signal() noexcept { return caught; }

int Interruption::WakeFd() noexcept { return wake[0]; }

void Interruption::ForgetInChild() noexcept {
  for (int i = 0; i < kCount; ++i) {
    ::sigaction(kSignals[i], &before[i], nullptr);
  }
  for (int &fd : wake) {
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
}

void Interruption::EndByTheSignal() noexcept {
  const int signal = caught;
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  // A blocked signal would stay pending after raise.
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

} // namespace validator
