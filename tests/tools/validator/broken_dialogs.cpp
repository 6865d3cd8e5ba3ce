// A module with one fault in the dialog it builds, chosen when it is
// compiled: NOT_SHOWN begins it and never shows it, ITEM_OUTSIDE puts an
// item far outside it, ITEM_WITHOUT_DIALOG adds an item before any
// dialog is begun.
#include <new>

#include "framework/plugin.h"

namespace {

constexpr std::uint32_t kVisibleChild = 0x50000000;

class BrokenDialog : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
#if defined(ITEM_WITHOUT_DIALOG)
    TsItemStatic(0xFFFF, 5, 5, 100, 8, kVisibleChild, "Nowhere");
#endif
    TsNewDialog("Greeting", 100, 75, 120, 40);
    TsItemStatic(0xFFFF, 5, 5, 100, 8, kVisibleChild, "Hello");
#if defined(ITEM_OUTSIDE)
    TsItemStatic(0xFFFF, 300, 5, 100, 8, kVisibleChild, "Far away");
#endif
#if !defined(NOT_SHOWN)
    TsExecDialog();
#endif
    return 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) BrokenDialog(slot);
}
