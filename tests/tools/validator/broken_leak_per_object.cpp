// A module that leaks a block with every object it destroys.
#include <new>

#include "framework/plugin.h"

namespace {

class LeakPerObject : public Plugin {
public:
  explicit LeakPerObject(LPSLOT slot) noexcept
      : Plugin(slot), scratch_(new (std::nothrow) char[64]) {}
  // The scratch block is never released.
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Command(const std::uint8_t *, std::uint16_t) noexcept override {
    return scratch_ != nullptr ? 1 : 0;
  }

private:
  char *scratch_;
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) LeakPerObject(slot);
}
