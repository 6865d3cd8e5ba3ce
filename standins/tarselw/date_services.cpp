// The date and time services over the in-process host: the board's clock,
// a date value decoded, and the host's texts of a date and a time.
#include <cstdint>
#include <string>

#include "standins/tarselw/service_record.h"

using namespace tarselw::service;
using tarselw::ServiceCall;

namespace {

// Indexed by month - 1, since DecodeDate counts months from 1.
const char *const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
// Sunday comes first to match DecodeDate's weekday, where 0 is Sunday.
const char *const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// Month first, zero-padded: 86400 gives "01/02/1970".
std::string ShortDate(std::uint32_t value) {
  const auto d = tarselw::DecodeDate(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
  return buf;
}

// The value 0 decodes to weekday 4 and month 1, which gives "Thursday, January 1, 1970". The day
// is not padded.
std::string LongDate(std::uint32_t value) {
  const auto d = tarselw::DecodeDate(value);
  return std::string(kWeekdays[d.weekday]) + ", " + kMonths[d.month - 1] + " " +
         std::to_string(d.day) + ", " + std::to_string(d.year);
}

// A 24-hour time that ignores the date part: 3661 and 90061 both give "01:01:01".
std::string TimeText(std::uint32_t value) {
  const auto d = tarselw::DecodeDate(value);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
  return buf;
}

// The shared body of the three text services, which differ only in `format` and the recorded name.
// The slot serves only the trace, so an unknown one still gets its text. `limit` leaves out the
// NUL, so `dst` must hold limit + 1 bytes: with a limit of 5, "01/02/1970" is stored as "01/02"
// and a NUL. A null `dst` is recorded as an empty text and nothing is written.
void DateText(const char *service, std::string (*format)(std::uint32_t),
              LPSLOT slot, std::uint32_t value, char *dst,
              std::uint16_t limit) noexcept {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    const std::string stored = Limited(dst, limit, format(value));
    if (Watched()) {
      Record(service, SlotNumber(state),
             {Arg("value", value), Arg("limit", limit)}, Quote(stored));
    }
    Store(dst, stored);
  });
}

} // namespace

extern "C" {

uint32_t TsDateTimeNow(void) {
  // Guarded swallows exceptions, so this 0 is the answer if reading the clock throws.
  uint32_t now = 0;
  Guarded([&] {
    now = TheHost().Now();
    if (Watched()) {
      Record("TsDateTimeNow", ServiceCall::kNoSlot, {}, std::to_string(now));
    }
  });
  return now;
}

void TsDateDecode(uint32_t value, uint16_t *year, uint16_t *month,
                  uint16_t *day) {
  Guarded([&] {
    const auto d = tarselw::DecodeDate(value);
    if (Watched()) {
      Record("TsDateDecode", ServiceCall::kNoSlot, {Arg("value", value)},
             std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                 std::to_string(d.day));
    }
    // Each output is optional; a caller passes null for the parts it does not want.
    if (year != nullptr) {
      *year = static_cast<uint16_t>(d.year);
    }
    if (month != nullptr) {
      *month = static_cast<uint16_t>(d.month);
    }
    if (day != nullptr) {
      *day = static_cast<uint16_t>(d.day);
    }
  });
}

void TsSysShortDate(LPSLOT slot, uint32_t value, char *dst, uint16_t limit) {
  DateText("TsSysShortDate", ShortDate, slot, value, dst, limit);
}

void TsSysLongDate(LPSLOT slot, uint32_t value, char *dst, uint16_t limit) {
  DateText("TsSysLongDate", LongDate, slot, value, dst, limit);
}

void TsSysTime(LPSLOT slot, uint32_t value, char *dst, uint16_t limit) {
  DateText("TsSysTime", TimeText, slot, value, dst, limit);
}

} // extern "C"
