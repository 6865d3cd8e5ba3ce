// What the stand-in host keeps for one open slot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "standins/tarselw/stand_in_host.h"

// The object behind an LPSLOT: its address is the handle the module sees.
struct TsSlotHandle {
  std::uint16_t number = 0;
};

namespace tarselw {

struct Host::SlotState {
  TsSlotHandle handle;
  void *pointer = nullptr;
  std::string caption;
  int language_frees = 0;
  UserRecord user;
  std::optional<Dialog> building; // between TsNewDialog and TsExecDialog
  std::optional<Dialog> shown;    // the last one TsExecDialog showed
};

} // namespace tarselw
