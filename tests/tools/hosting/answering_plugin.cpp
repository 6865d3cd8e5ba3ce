// A plug-in whose window has two buttons and whose answers to PLUGBUTTON
// and PLUGDIALOG carry what it was asked, so a test sees that the host
// told it how its window was left.
#include <new>

#include "framework/dialog_style.h"
#include "framework/plugin.h"

namespace {

class AnsweringPlugin : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    TsNewDialog("Answers", 10, 10, 100, 40);
    TsItemButton(7, 5, 20, 40, 15, dialog_style::kDefaultButton, "Yes");
    TsItemButton(2, 55, 20, 40, 15, dialog_style::kPushButton, "No");
    TsExecDialog();
    return 0;
  }
  std::uint16_t Button(std::uint16_t id) noexcept override {
    return static_cast<std::uint16_t>(1000 + id);
  }
  std::uint16_t Dialog(std::uint16_t result) noexcept override {
    return static_cast<std::uint16_t>(2000 + result);
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) AnsweringPlugin(slot);
}
