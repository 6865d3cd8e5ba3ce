// The line the call counter keeps in "call_cnt.cfg" in the board
// directory, as "call" shows it and the JSON of call, session and probe
// carry it: read as the module reads it (never through a link it would
// not follow, never a FIFO or a device), only its first 200 bytes and its
// first line.  Empty when there is none.
#pragma once

#include <optional>
#include <string>

namespace ventrik_host {

std::optional<std::string> RecordLine();

} // namespace ventrik_host
