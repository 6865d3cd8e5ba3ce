// The host's date values read from and written as text.
#include "tools/hosting/host_date.h"

#include <charconv>
#include <cstdio>

#include "standins/tarselw/stand_in_host.h"

namespace hosting {

std::optional<std::uint32_t> HostClock(std::string_view text) {
  int parts[6] = {0, 0, 0, 0, 0, 0};
  // Where each part starts and how long it is: YYYY-MM-DD HH:MM:SS.
  constexpr std::size_t kStart[] = {0, 5, 8, 11, 14, 17};
  constexpr std::size_t kLength[] = {4, 2, 2, 2, 2, 2};
  const std::size_t count = text.size() == 10   ? 3
                            : text.size() == 16 ? 5
                            : text.size() == 19 ? 6
                                                : 0;
  if (count == 0) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view part = text.substr(kStart[i], kLength[i]);
    const auto [at, ec] =
        std::from_chars(part.data(), part.data() + part.size(), parts[i]);
    if (ec != std::errc() || at != part.data() + part.size() ||
        part.front() == '-' || part.front() == '+') {
      return std::nullopt;
    }
  }
  const char separators[] = {'-', '-', ' ', ':', ':'};
  for (std::size_t i = 1; i < count; ++i) {
    const char at = text[kStart[i] - 1];
    if (at != separators[i - 1] && !(i == 3 && at == 'T')) {
      return std::nullopt;
    }
  }
  const auto [year, month, day, hour, minute, second] = parts;
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 ||
      hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  // The host's values are seconds since 1970 in 32 bits, up to early 2106;
  // a day past that, or a 31st of a short month, does not come back.
  const std::uint32_t value =
      tarselw::EncodeDate(year, month, day, hour, minute, second);
  const tarselw::CivilDate back = tarselw::DecodeDate(value);
  if (back.year != year || back.month != month || back.day != day ||
      back.hour != hour || back.minute != minute || back.second != second) {
    return std::nullopt;
  }
  return value;
}

std::string DayText(std::uint32_t value) {
  const tarselw::CivilDate date = tarselw::DecodeDate(value);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month,
                date.day);
  return text;
}

std::optional<std::uint32_t> HostDay(std::string_view text) {
  return text.size() == 10 ? HostClock(text) : std::nullopt;
}

std::uint32_t DayAtNoon(std::uint32_t day) {
  constexpr std::uint32_t kNoon = 12 * 60 * 60;
  constexpr std::uint32_t kLast = UINT32_MAX;
  return kLast - day < kNoon ? kLast : day + kNoon;
}

} // namespace hosting
