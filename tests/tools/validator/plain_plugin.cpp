// A plug-in that does nothing wrong itself: the faults of the modules made
// from it are in how they are built (no version resource, another
// FileDescription).
#include <new>

#include "framework/plugin.h"

namespace {

class Plain : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) Plain(slot);
}
