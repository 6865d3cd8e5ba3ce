// The host's date values as a person writes them.  A value is seconds
// since 1970-01-01 00:00:00 (board time) in 32 unsigned bits, so the last
// day it reaches is 2106-02-07, up to 06:28:15; every option, keyword and
// event that takes a date takes this range and says it in these words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hosting {

inline constexpr char kFirstDay[] = "1970-01-01";
inline constexpr char kLastDay[] = "2106-02-07";
inline constexpr char kLastClock[] = "2106-02-07 06:28:15";

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (a "T" may
// stand for the blank) as a host date value; nothing for a text that is
// not a moment of the calendar within the range.
std::optional<std::uint32_t> HostClock(std::string_view text);
// "YYYY-MM-DD" alone, at the day's start.
std::optional<std::uint32_t> HostDay(std::string_view text);
// The clock of a day given alone: its noon, so that a short run does not
// cross into the next day, or the range's last moment on its last day.
std::uint32_t DayAtNoon(std::uint32_t day);

// The day of `value`: "YYYY-MM-DD".
std::string DayText(std::uint32_t value);

} // namespace hosting
