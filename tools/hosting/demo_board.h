// The board and the caller a host program plays when it is told nothing
// else: one set of settings for a single call, a session and a probe alike.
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

// The demo caller's name; the user identifier is the line's.
inline tarselw::UserRecord DemoCaller() {
  tarselw::UserRecord caller;
  caller.First = "Dana";
  caller.Middle = "K";
  caller.Last = "Ryder";
  caller.Handle = "dryder";
  return caller;
}

} // namespace hosting
