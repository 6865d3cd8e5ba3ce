// The call counter's welcome window as its dialog-builder calls make it.
#pragma once

#include <string>

#include "standins/tarselw/stand_in_host.h"

namespace dialog_test {

// The style 0x50000000 is a visible child window. All these texts share the id 0xFFFF, so tests
// tell them apart by position.
inline tarselw::DialogItem Static(std::uint16_t x, std::uint16_t y,
                                  std::uint16_t w, std::uint16_t h,
                                  std::string text) {
  return {"TsItemStatic", 0xFFFF, x, y, w, h, 0x50000000, std::move(text)};
}

// Tests rely on the order of the items: the button comes first, the empty text and the frame share
// one rectangle at indices 1 and 2, and the caller's name is last, at index 8.
inline tarselw::Dialog Welcome(const std::string &last = "Ann B Lee") {
  tarselw::Dialog d{"Welcome to Board", 100, 75, 165, 65, {}};
  d.items = {
      {"TsItemButton", 1, 55, 48, 50, 15, 0x50010001, "Continue"},
      Static(5, 5, 155, 40, ""),
      {"TsItemBorShade", 0xFFFF, 5, 5, 155, 40, 0x50008000, ""},
      Static(10, 10, 40, 8, "Today       :"),
      Static(10, 20, 40, 8, "Total Calls :"),
      Static(10, 30, 40, 8, "Last Caller :"),
      Static(53, 10, 105, 8, "12/24/2026"),
      Static(53, 20, 105, 8, "42"),
      Static(53, 30, 105, 8, last),
  };
  return d;
}

} // namespace dialog_test
