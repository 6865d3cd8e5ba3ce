// A plug-in whose window asks for absurd geometry: a window of 65535 x
// 65535 units off the screen, items far outside, of no area and of the
// largest size, thousands of them, and a text of 64 KiB.
#include <new>
#include <string>

#include "framework/plugin.h"

namespace {

constexpr std::uint32_t kVisibleChild = 0x50000000;

class AbsurdDialogPlugin : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    try {
      TsNewDialog("Absurd window", 65535, 65535, 65535, 65535);
      TsItemButton(1, 10, 10, 50, 15, 0x50010001, "Continue");
      TsItemStatic(0xFFFF, 60000, 60000, 100, 8, kVisibleChild, "far");
      TsItemStatic(0xFFFF, 10, 30, 0, 0, kVisibleChild, "none");
      TsItemStatic(0xFFFF, 0, 0, 65535, 65535, kVisibleChild, "all");
      const std::string long_text(65536, 'W');
      TsItemStatic(0xFFFF, 10, 40, 200, 8, kVisibleChild, long_text.c_str());
      for (int i = 0; i < 3000; ++i) {
        TsItemStatic(0xFFFF, static_cast<std::uint16_t>(i % 400),
                     static_cast<std::uint16_t>(50 + i % 200), 20, 8,
                     kVisibleChild, "x");
      }
      TsExecDialog();
    } catch (...) {
    }
    return 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) AbsurdDialogPlugin(slot);
}
