// A module whose objects register themselves in their constructor, so
// PLUGTYPE registers each one twice.
#include <new>

#include "framework/plugin.h"

namespace {

class RegistersTwice : public Plugin {
public:
  explicit RegistersTwice(LPSLOT slot) noexcept : Plugin(slot) {
    TsSetPointer(this);
  }
  std::uint16_t Type() noexcept override { return 1; }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) RegistersTwice(slot);
}
