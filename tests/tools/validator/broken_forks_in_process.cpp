// A module whose PLUGPROCESS starts a process that never ends: the check
// must not pass while it runs on, nor leave it running.  The second call
// starts one the way a daemon does (in a new session, its parent gone
// before the call returns), which no process group of the check's reaches.
#include <sys/wait.h>
#include <unistd.h>

#include <new>

#include "framework/plugin.h"

namespace {

[[noreturn]] void RunForever() {
  for (;;) {
    ::pause();
  }
}

class ForksInProcess : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    if (calls_++ == 0) {
      if (::fork() == 0) {
        RunForever();
      }
    } else if (const pid_t middle = ::fork(); middle == 0) {
      ::setsid();
      if (::fork() == 0) {
        RunForever();
      }
      ::_exit(0);
    } else if (middle > 0) {
      ::waitpid(middle, nullptr, 0);
    }
    return 0;
  }

private:
  int calls_ = 0;
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) ForksInProcess(slot);
}
