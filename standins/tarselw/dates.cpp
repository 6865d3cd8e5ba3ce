// Host date values: seconds since 1970-01-01 00:00 board time.
#include <cstdint>

#include "standins/tarselw/stand_in_host.h"

namespace tarselw {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back
// (H. Hinnant's civil-date algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) noexcept {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps the month offsets the same in every year.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years: -1 belongs to era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months are numbered from March as 0, so April 1 gives (153 + 2) / 5 = 31, the days of March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and doe is 135080; 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int &year, int &month, int &day) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The leap days are taken out before dividing by 365; otherwise the last day of a leap year
  // would fall into the next one.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Undoes the shift to a March-based year for January and February.
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 +
                          (month <= 2));
}

} // namespace

std::uint32_t EncodeDate(int year, int month, int day, int hour, int minute,
                         int second) noexcept {
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month),
                                          static_cast<unsigned>(day));
  const std::int64_t seconds =
      days * 86400 + hour * 3600 + minute * 60 + second;
  // Dates outside the 32-bit range are clamped rather than wrapped: any time before 1970 becomes
  // 0.
  if (seconds < 0) {
    return 0;
  }
  if (seconds > UINT32_MAX) {
    return UINT32_MAX;
  }
  return static_cast<std::uint32_t>(seconds);
}

// For example, 90061 splits into 1 day and 3661 seconds: Friday 1970-01-02, 01:01:01.
CivilDate DecodeDate(std::uint32_t value) noexcept {
  CivilDate date{};
  const std::int64_t days = value / 86400;
  const std::uint32_t rest = value % 86400;
  CivilFromDays(days, date.year, date.month, date.day);
  date.hour = static_cast<int>(rest / 3600);
  date.minute = static_cast<int>(rest / 60 % 60);
  date.second = static_cast<int>(rest % 60);
  date.weekday = static_cast<int>((days + 4) % 7); // 1970-01-01 was a Thursday
  return date;
}

} // namespace tarselw
