// @PLUGIN_CLASS@'s window, and the factory the entry points use.
#include "@PLUGIN_FILE@.h"

#include <new>
#include <string>

#include "callcounter/fields/field_vocabulary.h"
#include "framework/dialog_style.h"

@PLUGIN_CLASS@::@PLUGIN_CLASS@(LPSLOT slot) noexcept : Plugin(slot) {
  TsCaption("@PLUGIN_CLASS@");
}

std::uint16_t @PLUGIN_CLASS@::Process() noexcept {
  using namespace dialog_style;
  try {
    const std::string board = fields::SysSystemName(*this);
    const std::string first = fields::UserFirst(*this);
    // A missing value is shown as "0", so the window still opens for a caller without a count.
    const std::string calls =
        fields::UserField(*this, fields::user::USERTOTALCALL).value_or("0");

    // Order matters here: this begins the dialog, the item calls add to it, and TsExecDialog shows
    // what has been built.
    TsNewDialog(("Welcome to " + board).c_str(), 100, 75, 165, 60);
    TsItemStatic(kNoId, 5, 5, 155, 8, kVisibleChild,
                 ("Hello, " + first + "!").c_str());
    TsItemStatic(kNoId, 5, 15, 155, 8, kVisibleChild,
                 ("This is your call " + calls + ".").c_str());
    TsItemButton(1, 55, 35, 50, 15, kDefaultButton, "Continue");
    TsExecDialog();
  } catch (...) {
    // Out of memory: no exception may reach the host.
  }
  return 0;
}

// A failed allocation gives null rather than an exception, and the constructor is noexcept too.
Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) @PLUGIN_CLASS@(slot);
}
