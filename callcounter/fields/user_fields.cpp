// User field lookup: the text of one field of the caller on the slot, by
// keyword.  One row per keyword, scanned in order; the first exact,
// case-sensitive match acts, and no match leaves the output as it was.
#include <optional>
#include <string>
#include <string_view>

#include "callcounter/fields/field_keywords.h"
#include "callcounter/fields/field_vocabulary.h"
#include "callcounter/fields/host_field.h"
#include "callcounter/fields/number_text.h"

namespace fields {
namespace {

constexpr host_field::Row kUserFields[] = {
    FIELDS_USER_KEYWORDS(FIELDS_HOST_ROW)};

// Every row calls the kind of getter its kind of field reads, at the width
// the service really has.
constexpr host_field::Needs NeedsOf(FieldKind kind) {
  using host_field::ServiceKind;
  switch (kind) {
  case FieldKind::Text:
    return {ServiceKind::TextGetter};
  case FieldKind::Number:
  case FieldKind::NumberOrUnlimited:
  case FieldKind::Date:
    return {ServiceKind::NumberGetter, true};
  case FieldKind::FullName:
  case FieldKind::TimeOfDay:
  case FieldKind::ClockDate:
  case FieldKind::ClockText:
    break;
  }
  return {ServiceKind::None};
}
static_assert(host_field::RowsAreConsistent(kUserFields, NeedsOf));

std::string FullName(const Plugin &plugin, std::uint16_t limit) {
  std::string name =
      host_field::ReadText(plugin, &Plugin::TsGetUserFirst, limit);
  name += ' ';
  name += host_field::ReadText(plugin, &Plugin::TsGetUserMiddle, limit);
  name += ' ';
  name += host_field::ReadText(plugin, &Plugin::TsGetUserLast, limit);
  return name;
}

std::optional<std::string> UserFieldText(const Plugin &plugin,
                                         std::string_view keyword) {
  const host_field::Row *row = host_field::FindRow(kUserFields, keyword);
  if (row == nullptr) {
    return std::nullopt;
  }
  switch (row->kind) {
  case FieldKind::Text:
    return host_field::ReadText(plugin, row->service.text, row->limit_or_width);
  case FieldKind::FullName:
    return FullName(plugin, row->limit_or_width);
  case FieldKind::Number:
    return SignedDecimalText(row->service.number(plugin));
  case FieldKind::NumberOrUnlimited: {
    const std::uint32_t value = row->service.number(plugin);
    return value == 0 ? std::string("Unlimited") : SignedDecimalText(value);
  }
  case FieldKind::Date:
    return host_field::MonthDayYear(row->service.number(plugin));
  case FieldKind::TimeOfDay:
  case FieldKind::ClockDate:
  case FieldKind::ClockText:
    break;
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> UserField(const Plugin &plugin,
                                     std::string_view keyword) {
  return UserFieldText(plugin, keyword);
}

void UserField(const Plugin &plugin, const char *keyword, char *info) noexcept {
  host_field::CopyAnswer([&] { return UserFieldText(plugin, keyword); }, info);
}

void UserField(const Plugin &plugin, std::string_view keyword,
               std::string &info) {
  host_field::CopyAnswer([&] { return UserFieldText(plugin, keyword); }, info);
}

} // namespace fields
