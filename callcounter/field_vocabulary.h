// The field vocabulary for any plug-in, not only the call counter: the
// splitter of quoted comma-separated lines and keyword access to the
// caller's fields and the board's settings, over any Plugin's slot.
//
// The keywords are the call counter's (Marlek::userinfo, Marlek::sysinfo):
// upper-case, matched exactly; an unknown one gives no text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/plugin.h"

namespace field_vocabulary {

// The text of a field of the caller on `plugin`'s slot: "FIRST", "LAST",
// "HANDLE", "NAME" (first, middle and last), "ID", "BIRTH",
// "USERBALANCE", ...
std::optional<std::string> UserField(const Plugin &plugin,
                                     std::string_view keyword);

// The text of a board setting or of the date and time: "SYSTEMNAME",
// "TODAYSSHORTDATE", "TIMENOW", "PAGEFROM", ...
std::optional<std::string> SystemField(const Plugin &plugin,
                                       std::string_view keyword);

// Field `number` (from 1) of a comma-separated line whose fields may be
// double-quoted, by the call counter's rules; an empty line leaves
// `field` as it was.
void SplitField(std::string_view line, std::string &field, std::int16_t number);

} // namespace field_vocabulary
