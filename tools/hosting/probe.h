// Calls every entry point of a module once, for one slot, and prints what
// each returned: the quickest look at a module's defaults.
#pragma once

#include <ostream>

#include "tools/hosting/plugin_module.h"

namespace hosting {

// Returns the process exit status: 0 when the module ran through.
int RunProbe(const PluginModule &module, std::ostream &out);

} // namespace hosting
