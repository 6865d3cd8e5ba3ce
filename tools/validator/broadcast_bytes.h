// The users the checks announce in broadcasts, built with the framework's
// message builders.
#pragma once

#include <cstdint>

#include "framework/broadcast_builder.h"

namespace validator {

using broadcast::AllHereMessage;
using broadcast::EnterMessage;
using broadcast::kAllHere;
using broadcast::kEnter;
using broadcast::kLeave;

// A user named Ola Berg with the given handle.
inline TsBroadEnter Announcement(std::int32_t multi_id, std::int32_t user_id,
                                 std::uint8_t slot, const char *handle) {
  return broadcast::MakeRecord(multi_id, user_id, slot, "Ola", "", "Berg",
                               handle);
}

// A leave of `multi_id`, every other field zero.
inline std::vector<std::uint8_t> LeaveMessage(std::int32_t multi_id) {
  TsBroadEnter user{};
  user.MultiID = multi_id;
  return broadcast::LeaveMessage(user);
}

} // namespace validator
