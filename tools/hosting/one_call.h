// One call on one slot, the way the host runs a plug-in for a caller, in
// the board's order (stand_in_board.h): the module starts, the caller
// arrives (the slot's object is made and told that nobody else is on), the
// call is processed (the window the plug-in shows is handed to the caller
// of RunOneCall), the caller hangs up and the module ends.
//
// A window the caller answered is told to the module once PLUGPROCESS has
// returned (the host calls one entry point at a time, and TsExecDialog
// runs inside PLUGPROCESS), before PLUGDESTROY: a pressed button with
// PLUGBUTTON(slot, id), then the dialog's end with PLUGDIALOG(slot, id);
// a window closed without a button with PLUGDIALOG(slot, 2), the
// platform's cancel, alone; a window nobody answered (the program did not
// wait) with neither.  Their answers are reported, not acted on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/stand_in_board.h"

namespace hosting {

struct CallSetup {
  std::uint16_t slot = 1;
  tarselw::UserRecord caller;
  BoardSetup board;
  // Called with every service call as the module makes it.
  std::function<void(const tarselw::ServiceCall &)> trace;
};

// How the caller left a window.
struct WindowEnd {
  enum class By { kNobody, kButton, kClosing };
  By by = By::kNobody;
  std::uint16_t button = 0; // for kButton
};

// The dialog result of a window closed without a button.
inline constexpr std::uint16_t kCancelResult = 2;

struct WindowAnswer {
  WindowEnd end;
  std::optional<std::uint16_t> button; // what PLUGBUTTON answered
  std::uint16_t dialog = 0;            // what PLUGDIALOG answered
};

struct CallOutcome {
  std::uint16_t type = 0;    // what PLUGTYPE answered
  std::uint16_t process = 0; // what PLUGPROCESS answered
  bool window_shown = false;
  // The slot's caption once PLUGPROCESS returned, as the module left it: a
  // module may tell the host about the call there.
  std::string caption;
  // The caller as the module left them once PLUGPROCESS returned.
  tarselw::UserRecord caller;
  // The windows the caller answered, in order.
  std::vector<WindowAnswer> answers;
};

// Runs LIBMAIN, the arrival, PLUGPROCESS, the hang-up and WEP on a fresh
// stand-in board.  `show` is called from TsExecDialog with each window the
// module shows and returns how the caller left it.
CallOutcome
RunOneCall(const PluginModule &module, const CallSetup &setup,
           const std::function<WindowEnd(const tarselw::Dialog &)> &show);

} // namespace hosting
