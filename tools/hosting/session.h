// A session of several callers on several lines, played against a module
// the way a host plays it.
//
// A call opens the line's slot, creates its object (PLUGTYPE), announces
// the caller to every other object (an enter), tells the new object who is
// already on (an all-here, in order of arrival) and runs it (PLUGPROCESS).
// A hang-up announces the leave to the others and destroys the object.
// Callers still on at the end hang up in order of arrival.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/demo_board.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/session_script.h"

namespace hosting {

struct SessionOptions {
  // Print every entry-point call with its arguments and result, and every
  // service the module calls in between.
  bool trace = false;
  tarselw::BoardSettings board = DemoBoard();
  std::optional<std::uint32_t> clock; // the real time when empty
};

// Plays `events`, which CheckEvents accepts, against the process's host and
// writes what happens to `out`: each window as WindowText draws it, and
// every outside text made safe for a terminal.  Returns the process exit
// status.
int RunSession(const PluginModule &module,
               const std::vector<SessionEvent> &events,
               const SessionOptions &options, std::ostream &out);

} // namespace hosting
