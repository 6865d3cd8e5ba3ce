// A module whose every window offers more than the validator follows:
// each of its four buttons shows another such window, without end.  It
// has no fault; the paths pressed must stop at their bounds.
#include <new>
#include <string>

#include "framework/dialog_style.h"
#include "framework/plugin.h"

namespace {

using namespace dialog_style;

class EndlessWindows : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    Show(0);
    return 0;
  }
  std::uint16_t Button(std::uint16_t id) noexcept override {
    Show(id);
    return 0;
  }

private:
  void Show(std::uint16_t from) noexcept {
    const std::string title = "After " + std::to_string(from);
    TsNewDialog(title.c_str(), 100, 75, 200, 40);
    for (std::uint16_t id = 1; id <= 4; ++id) {
      TsItemButton(id, 5 + 48 * (id - 1), 20, 40, 14, kDefaultButton,
                   ("Next " + std::to_string(id)).c_str());
    }
    TsExecDialog();
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) EndlessWindows(slot);
}
