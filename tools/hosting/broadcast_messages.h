// Broadcast messages as text, for traces (framework/broadcast_builder.h
// builds them).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/broadcast_message.h"

namespace hosting {

// "{MultiID=1, UserID=17, Slot=1, First=\"Ann\", ...}"
std::string RecordText(const TsBroadEnter &record);
// One line per message: "enter {...}", "all-here of 2", "leave {...}",
// "code 9", with the records of an all-here on the lines after it.  Reads
// only the whole records that lie within the message.
std::vector<std::string> MessageLines(std::span<const std::uint8_t> message);

} // namespace hosting
