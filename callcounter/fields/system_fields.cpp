// System field lookup: the text of a board-wide setting or of the current
// date and time, by keyword.  One row per keyword, scanned in order; the
// first exact, case-sensitive match acts, and no match leaves the output
// as it was.
#include <optional>
#include <string>
#include <string_view>

#include "callcounter/fields/field_keywords.h"
#include "callcounter/fields/field_vocabulary.h"
#include "callcounter/fields/host_field.h"
#include "callcounter/fields/number_text.h"

namespace fields {
namespace {

constexpr host_field::Row kSystemFields[] = {
    FIELDS_SYSTEM_KEYWORDS(FIELDS_HOST_ROW)};

// Every row calls the kind of service its kind of field reads, at the
// width the service really has; the clock's date reads the clock alone.
constexpr host_field::Needs NeedsOf(FieldKind kind) {
  using host_field::ServiceKind;
  switch (kind) {
  case FieldKind::Text:
    return {ServiceKind::TextGetter};
  case FieldKind::TimeOfDay:
  case FieldKind::Number:
    return {ServiceKind::NumberGetter, true};
  case FieldKind::ClockText:
    return {ServiceKind::DateText};
  case FieldKind::ClockDate:
  case FieldKind::NumberOrUnlimited:
  case FieldKind::Date:
  case FieldKind::FullName:
    break;
  }
  return {ServiceKind::None};
}
static_assert(host_field::RowsAreConsistent(kSystemFields, NeedsOf));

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
  const host_field::Row *row = host_field::FindRow(kSystemFields, keyword);
  if (row == nullptr) {
    return std::nullopt;
  }
  switch (row->kind) {
  case FieldKind::Text:
    return host_field::ReadText(plugin, row->service.text, row->limit_or_width);
  case FieldKind::TimeOfDay:
    return TimeOfDay(plugin, row->service.number);
  case FieldKind::Number:
    return SignedDecimalText(row->service.number(plugin));
  case FieldKind::ClockDate:
    return host_field::MonthDayYear(::TsDateTimeNow());
  case FieldKind::ClockText:
    return host_field::ReadDateText(plugin, row->service.date_text,
                                    ::TsDateTimeNow(), row->limit_or_width);
  case FieldKind::NumberOrUnlimited:
  case FieldKind::Date:
  case FieldKind::FullName:
    break;
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> SystemField(const Plugin &plugin,
                                       std::string_view keyword) {
  return SystemFieldText(plugin, keyword);
}

void SystemField(const Plugin &plugin, const char *keyword,
                 char *info) noexcept {
  host_field::CopyAnswer([&] { return SystemFieldText(plugin, keyword); },
                         info);
}

void SystemField(const Plugin &plugin, std::string_view keyword,
                 std::string &info) {
  host_field::CopyAnswer([&] { return SystemFieldText(plugin, keyword); },
                         info);
}

} // namespace fields
