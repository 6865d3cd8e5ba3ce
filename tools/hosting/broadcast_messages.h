// Broadcast messages as a host builds them, and their text for traces.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/broadcast_message.h"

namespace ventrik_host {

// A caller's record: the names are cut to their fields (20 characters, 40
// for the handle) and padded with NULs.  The slot number is stored in its
// low 8 bits, all the record holds.
TsBroadEnter MakeRecord(std::int32_t multi_id, std::int32_t user_id,
                        std::uint16_t slot, std::string_view first,
                        std::string_view middle, std::string_view last,
                        std::string_view handle);

// An all-here of at most broadcast::kMaxAllHereRecords records; any beyond
// those are left out, so a host sends larger groups in several messages.
std::vector<std::uint8_t> AllHereMessage(std::span<const TsBroadEnter> records);
std::vector<std::uint8_t> EnterMessage(const TsBroadEnter &record);
std::vector<std::uint8_t> LeaveMessage(const TsBroadEnter &record);

// "{MultiID=1, UserID=17, Slot=1, First=\"Ann\", ...}"
std::string RecordText(const TsBroadEnter &record);
// One line per message: "enter {...}", "all-here of 2", "leave {...}",
// "code 9", with the records of an all-here on the lines after it.  Reads
// only the whole records that lie within the message.
std::vector<std::string> MessageLines(std::span<const std::uint8_t> message);

} // namespace ventrik_host
