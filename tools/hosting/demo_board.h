// The board a host program plays when it is told nothing else: one set of
// settings for a single call and for a session alike.
#pragma once

#include "standins/tarselw/stand_in_host.h"

namespace hosting {

inline tarselw::BoardSettings DemoBoard() {
  tarselw::BoardSettings board;
  board.SystemName = "Ventrik Demo Board";
  board.TimeZone = "UTC";
  board.PageFrom = 8 * 60;
  board.PageTo = 22 * 60;
  board.AdultAge = 18;
  return board;
}

} // namespace hosting
