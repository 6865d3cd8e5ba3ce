// One call on one slot, the way the host runs a plug-in for a caller: the
// module starts, the slot's object is made, the call is processed (the
// window the plug-in shows is handed to the caller of RunOneCall), the
// object is destroyed and the module ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

struct CallOutcome {
  std::uint16_t type = 0;    // what PLUGTYPE answered
  std::uint16_t process = 0; // what PLUGPROCESS answered
  bool window_shown = false;
  // The slot's caption once PLUGPROCESS returned, as the module left it: a
  // module may tell the host about the call there.
  std::string caption;
  // The caller as the module left them once PLUGPROCESS returned.
  tarselw::UserRecord caller;
};

// Runs LIBMAIN, PLUGTYPE, PLUGPROCESS, PLUGDESTROY and WEP on a fresh
// stand-in board.  `show` is called from TsExecDialog with each window the
// module shows and returns when the caller has closed it.
CallOutcome
RunOneCall(const PluginModule &module, const CallSetup &setup,
           const std::function<void(const tarselw::Dialog &)> &show);

} // namespace hosting
