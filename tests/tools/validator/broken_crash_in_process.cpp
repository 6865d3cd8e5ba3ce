// A module whose PLUGPROCESS crashes: the validator must report it, not
// die with it.
#include <csignal>
#include <new>

#include "framework/plugin.h"

namespace {

class CrashInProcess : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    std::raise(SIGSEGV);
    return 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) CrashInProcess(slot);
}
