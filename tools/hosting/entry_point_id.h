// The entry points as values, one per row of framework/entry_point_list.h
// and in its order, for tables that must name every entry point: a table
// indexed by EntryPointId, or a switch over it, fails to compile or to
// fill when a row is added and the table is not.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/entry_point_list.h"

namespace hosting {

enum class EntryPointId : std::uint8_t {
#define VENTRIK_ENTRY_ID(ordinal, name, result, parameters, neutral) name,
  PLUG_ENTRY_POINT_LIST(VENTRIK_ENTRY_ID)
#undef VENTRIK_ENTRY_ID
};

inline constexpr std::size_t kEntryPointCount =
#define VENTRIK_ENTRY_COUNT(ordinal, name, result, parameters, neutral) +1
    0 PLUG_ENTRY_POINT_LIST(VENTRIK_ENTRY_COUNT);
#undef VENTRIK_ENTRY_COUNT

// Every entry point, in the list's order.
inline constexpr std::array<EntryPointId, kEntryPointCount> kEntryPointIds = {
#define VENTRIK_ENTRY_VALUE(ordinal, name, result, parameters, neutral)        \
  EntryPointId::name,
    PLUG_ENTRY_POINT_LIST(VENTRIK_ENTRY_VALUE)
#undef VENTRIK_ENTRY_VALUE
};

// Calls visit.template operator()<id>() for every entry point in the
// list's order: a template lambda `[&]<hosting::EntryPointId id>() {...}`
// is instantiated once per row, so a per-row template with no body for a
// new row fails to compile.
template <class Visit> void ForEachEntryPoint(Visit &&visit) {
#define VENTRIK_ENTRY_VISIT(ordinal, name, result, parameters, neutral)        \
  visit.template operator()<EntryPointId::name>();
  PLUG_ENTRY_POINT_LIST(VENTRIK_ENTRY_VISIT)
#undef VENTRIK_ENTRY_VISIT
}

// "PLUGTYPE" for EntryPointId::PLUGTYPE.
constexpr const char *EntryPointName(EntryPointId id) noexcept {
  constexpr const char *kNames[] = {
#define VENTRIK_ENTRY_NAME(ordinal, name, result, parameters, neutral) #name,
      PLUG_ENTRY_POINT_LIST(VENTRIK_ENTRY_NAME)
#undef VENTRIK_ENTRY_NAME
  };
  return kNames[static_cast<std::size_t>(id)];
}

} // namespace hosting
