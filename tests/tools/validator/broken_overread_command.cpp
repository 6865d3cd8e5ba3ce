// A module whose PLUGCOMMAND reads one byte past the length it was given,
// looking for a terminator the host never promised.
#include <new>

#include "framework/plugin.h"

namespace {

class OverreadCommand : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Command(const std::uint8_t *cmd,
                        std::uint16_t len) noexcept override {
    const volatile std::uint8_t *bytes = cmd;
    return bytes[len] == 0 ? 2 : 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) OverreadCommand(slot);
}
