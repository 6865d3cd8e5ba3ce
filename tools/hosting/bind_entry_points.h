// Resolving every entry point through one lookup, so that loading
// by name (dlsym) and by ordinal (GetProcAddress) differ only in the
// lookup.
#pragma once

#include <string>

#include "tools/hosting/plugin_module.h"

namespace hosting {

// A generic function pointer: what a lookup hands back before the entry
// point gets its own type.
using AnyFunction = void (*)();

// Fills `entry` through `find(name, ordinal)`, which answers the entry
// point's address or null.  Answers the names it did not find, separated
// by ", "; empty when all were found.
template <typename Find>
std::string BindEntryPoints(EntryPoints &entry, Find find) {
  std::string missing;
  // Each entry point's own type is the one it was exported with.
#define VENTRIK_BIND(ordinal, name, result, parameters, neutral)               \
  entry.name = reinterpret_cast<decltype(entry.name)>(find(#name, ordinal));   \
  if (entry.name == nullptr) {                                                 \
    missing += missing.empty() ? #name : ", " #name;                           \
  }
  PLUG_ENTRY_POINT_LIST(VENTRIK_BIND)
#undef VENTRIK_BIND
  return missing;
}

} // namespace hosting
