// System field lookup: the text of a board-wide setting or of the current
// date and time, by keyword.  One row per keyword, scanned in order; the
// first exact, case-sensitive match acts, and no match leaves the output
// as it was.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "callcounter/field_vocabulary.h"
#include "callcounter/host_field.h"
#include "callcounter/marlek.h"
#include "callcounter/number_text.h"

namespace {

using host_field::Clock;
using host_field::DateText;
using host_field::Number;
using host_field::Text;

enum class Format {
  Text,        // the getter's text, cut at the limit
  TimeOfDay,   // minutes since midnight as hours:minutes
  Number,      // decimal
  Date,        // the current date as month/day/year
  DateService, // the current date or time as the host writes it
};

struct SystemField {
  std::string_view keyword;
  host_field::HostGetter source;
  std::uint16_t limit_or_width; // text limit, or the getter's width in bits
  Format format;
};

// clang-format off
constexpr SystemField kSystemFields[] = {
    // keyword            source                                   limit/width  format
    {"SYSTEMNAME",        Text<&Plugin::TsGetSysSystemName>,                80, Format::Text},
    {"PAGEFROM",          Number<&Plugin::TsGetSysPageFrom>,                16, Format::TimeOfDay},
    {"PAGETO",            Number<&Plugin::TsGetSysPageTo>,                  16, Format::TimeOfDay},
    {"CREDITCARD",        Text<&Plugin::TsGetSysCreditCard>,               200, Format::Text},
    {"ADULTAGE",          Number<&Plugin::TsGetSysAdultAge>,                 8, Format::Number},
    {"TIMEZONE",          Text<&Plugin::TsGetSysTimeZone>,                  80, Format::Text},
    // The clock's value, then the host's decoding or formatting of it.
    {"TODAYSDATE",        Clock,                                            32, Format::Date},
    {"TODAYSLONGDATE",    DateText<&Plugin::TsSysLongDate>,                 30, Format::DateService},
    {"TODAYSSHORTDATE",   DateText<&Plugin::TsSysShortDate>,                30, Format::DateService},
    {"TIMENOW",           DateText<&Plugin::TsSysTime>,                     25, Format::DateService},
};
// clang-format on

constexpr bool RowsAreConsistent() {
  for (const SystemField &row : kSystemFields) {
    switch (row.format) {
    case Format::Text:
      if (row.source.kind != host_field::GetterKind::Text) {
        return false;
      }
      break;
    case Format::TimeOfDay:
    case Format::Number:
    case Format::Date:
      if (row.source.kind != host_field::GetterKind::Number ||
          row.source.bits != row.limit_or_width) {
        return false;
      }
      break;
    case Format::DateService:
      if (row.source.kind != host_field::GetterKind::DateText) {
        return false;
      }
      break;
    }
  }
  return true;
}
static_assert(RowsAreConsistent());

// The getter is asked once for the hours and again for the minutes.
std::string TimeOfDay(const Plugin &plugin, host_field::NumberGetter minutes) {
  std::string text = std::to_string(minutes(plugin) / 60) + ":";
  const std::uint32_t minute = minutes(plugin) % 60;
  if (minute < 10) {
    text += '0';
  }
  return text + std::to_string(minute);
}

std::optional<std::string> SystemFieldText(const Plugin &plugin,
                                           std::string_view keyword) {
  const SystemField *row = host_field::FindRow(kSystemFields, keyword);
  if (row == nullptr) {
    return std::nullopt;
  }
  switch (row->format) {
  case Format::Text:
    return host_field::ReadText(plugin, row->source.text, row->limit_or_width);
  case Format::TimeOfDay:
    return TimeOfDay(plugin, row->source.number);
  case Format::Number:
    return SignedDecimalText(row->source.number(plugin));
  case Format::Date:
    return host_field::MonthDayYear(row->source.number(plugin));
  case Format::DateService:
    return host_field::ReadDateText(plugin, row->source.date_text,
                                    ::TsDateTimeNow(), row->limit_or_width);
  }
  return std::nullopt;
}

} // namespace

void Marlek::sysinfo(const char *fld_t, char *info) noexcept {
  try {
    if (const auto text = SystemFieldText(*this, fld_t)) {
      std::memcpy(info, text->c_str(), text->size() + 1);
    }
  } catch (...) {
    // Out of memory: `info` stays as it was.
  }
}

void Marlek::sysinfo(std::string_view fld_t, std::string &info) {
  if (auto text = SystemFieldText(*this, fld_t)) {
    info = std::move(*text);
  }
}

std::optional<std::string>
field_vocabulary::SystemField(const Plugin &plugin, std::string_view keyword) {
  return SystemFieldText(plugin, keyword);
}
