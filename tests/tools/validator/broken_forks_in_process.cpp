// A module whose PLUGPROCESS starts a process that never ends: the check
// must not pass while it runs on, nor leave it running.
#include <unistd.h>

#include <new>

#include "framework/plugin.h"

namespace {

class ForksInProcess : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    if (::fork() == 0) {
      for (;;) {
        ::pause();
      }
    }
    return 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) ForksInProcess(slot);
}
