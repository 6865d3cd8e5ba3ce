// Calls every entry point of a module once, for one slot, and prints what
// each returned: the quickest look at a module's defaults.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <ostream>

#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/stand_in_board.h"

namespace hosting {

// On a fresh board set up as `board`, in the board's order of a call:
// LIBMAIN, `caller` arrives on slot 1 (PLUGTYPE, then the all-here the new
// object is told, printed as announced), every other entry point in the
// list's order, then PLUGPROCESS, the hang-up (PLUGDESTROY) and WEP.  With
// `json`, nothing is printed: `*json` becomes the document of the run
// (json_output.h): each entry point's call and answer, the announcements
// ("announced"), the windows and the caption.
void RunProbe(const PluginModule &module, const BoardSetup &board,
              const tarselw::UserRecord &caller, std::ostream &out,
              nlohmann::json *json = nullptr);

} // namespace hosting
