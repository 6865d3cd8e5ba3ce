// A record of one user for the connected-users list's tests: only the ids
// matter to the list.
#pragma once

#include <cstdint>

#include "framework/broad_enter.h"

inline TsBroadEnter Record(std::int32_t multi_id, std::int32_t user_id = 0) {
  TsBroadEnter r{};
  r.MultiID = multi_id;
  r.UserID = user_id;
  return r;
}
