// A plug-in whose window has three buttons, the last the default and one
// of them the platform's cancel (id 2), or, built with
// KEYS_LONE_BUTTON, one button that is not the default: what Enter and
// Escape press in each.
#include <new>

#include "framework/plugin.h"

namespace {

constexpr std::uint32_t kPushButton = 0x50010000;
constexpr std::uint32_t kDefaultButton = 0x50010001;

class KeysDialogPlugin : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    try {
      TsNewDialog("Keys", 100, 75, 170, 30);
#ifdef KEYS_LONE_BUTTON
      TsItemButton(9, 60, 8, 50, 15, kPushButton, "Only");
#else
      TsItemButton(5, 5, 8, 50, 15, kPushButton, "First");
      TsItemButton(2, 60, 8, 50, 15, kPushButton, "Cancel");
      TsItemButton(7, 115, 8, 50, 15, kDefaultButton, "Default");
#endif
      TsExecDialog();
    } catch (...) {
    }
    return 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) KeysDialogPlugin(slot);
}
