// A module whose PLUGDLLSIZE answers a size of its own making, not the
// size of its file.
#include <new>

#include "framework/plugin.h"

namespace {

class WrongSize : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint32_t DLLSize() noexcept override { return 4096; }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) WrongSize(slot);
}
