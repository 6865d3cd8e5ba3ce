// System field lookup: the text of a board-wide setting or of the current
// date and time, by keyword.  One row per keyword, scanned in order; the
// first exact, case-sensitive match acts, and no match leaves the output
// as it was.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "callcounter/fields/field_vocabulary.h"
#include "callcounter/fields/host_field.h"
#include "callcounter/fields/number_text.h"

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

using SystemField = host_field::Row<Format>;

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

// Every row calls the kind of service its format reads, at the width the
// service really has.
constexpr host_field::Needs NeedsOf(Format format) {
  using host_field::ServiceKind;
  switch (format) {
  case Format::Text:
    return {ServiceKind::TextGetter};
  case Format::TimeOfDay:
  case Format::Number:
  case Format::Date:
    return {ServiceKind::NumberGetter, true};
  case Format::DateService:
    return {ServiceKind::DateText};
  }
  return {ServiceKind::None};
}
static_assert(host_field::RowsAreConsistent(kSystemFields, NeedsOf));

constexpr fields::FieldKind KindOf(Format format) {
  using fields::FieldKind;
  switch (format) {
  case Format::Text:
    return FieldKind::Text;
  case Format::TimeOfDay:
    return FieldKind::TimeOfDay;
  case Format::Number:
    return FieldKind::Number;
  case Format::Date:
    return FieldKind::ClockDate;
  case Format::DateService:
    return FieldKind::ClockText;
  }
  return FieldKind::Text;
}

constexpr auto kSystemKeywords = [] {
  std::array<fields::FieldKeyword, std::size(kSystemFields)> list{};
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i] = {kSystemFields[i].keyword, KindOf(kSystemFields[i].format),
               kSystemFields[i].limit_or_width};
  }
  return list;
}();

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
    return host_field::ReadText(plugin, row->service.text, row->limit_or_width);
  case Format::TimeOfDay:
    return TimeOfDay(plugin, row->service.number);
  case Format::Number:
    return fields::SignedDecimalText(row->service.number(plugin));
  case Format::Date:
    return host_field::MonthDayYear(row->service.number(plugin));
  case Format::DateService:
    return host_field::ReadDateText(plugin, row->service.date_text,
                                    ::TsDateTimeNow(), row->limit_or_width);
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> fields::SystemField(const Plugin &plugin,
                                               std::string_view keyword) {
  return SystemFieldText(plugin, keyword);
}

void fields::SystemField(const Plugin &plugin, const char *keyword,
                         char *info) noexcept {
  host_field::CopyAnswer([&] { return SystemFieldText(plugin, keyword); },
                         info);
}

void fields::SystemField(const Plugin &plugin, std::string_view keyword,
                         std::string &info) {
  host_field::CopyAnswer([&] { return SystemFieldText(plugin, keyword); },
                         info);
}

std::span<const fields::FieldKeyword> fields::SystemKeywords() noexcept {
  return kSystemKeywords;
}
