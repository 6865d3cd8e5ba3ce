// Broadcast messages as the host sends them: a code byte, then the
// announced users as whole 113-byte records.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/broad_enter.h"

namespace ventrik_host::validator {

inline constexpr std::uint8_t kAllHere = 1;
inline constexpr std::uint8_t kEnter = 2;
inline constexpr std::uint8_t kLeave = 3;

TsBroadEnter Announcement(std::int32_t multi_id, std::int32_t user_id,
                          std::uint8_t slot, const char *handle);

std::vector<std::uint8_t>
AllHereMessage(const std::vector<TsBroadEnter> &users);
std::vector<std::uint8_t> EnterMessage(const TsBroadEnter &user);
std::vector<std::uint8_t> LeaveMessage(std::int32_t multi_id);

} // namespace ventrik_host::validator
