// Broadcast messages as a host builds them (broadcast_message.h has their
// layout): one caller's record, the all-here of callers already on, an
// enter and a leave.  The host program, the validator and the tests build
// every message they send through these.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/broadcast_message.h"

namespace broadcast {

// A caller's record: the names are cut to their fields (20 characters, 40
// for the handle) and padded with NULs.  The slot number is stored in its
// low 8 bits, all the record holds.
TsBroadEnter MakeRecord(std::int32_t multi_id, std::int32_t user_id,
                        std::uint16_t slot, std::string_view first,
                        std::string_view middle, std::string_view last,
                        std::string_view handle);

// An all-here of `records`, at most 65535 of them (any beyond are left
// out, as the count holds no more).  Only kMaxAllHereRecords fit in a
// message a host can send, so a host sends larger groups in several; a
// longer one is for testing what a module does with it.
std::vector<std::uint8_t> AllHereMessage(std::span<const TsBroadEnter> records);
std::vector<std::uint8_t> EnterMessage(const TsBroadEnter &record);
std::vector<std::uint8_t> LeaveMessage(const TsBroadEnter &record);

} // namespace broadcast
