// User field update: stores a text into one field of the caller on the
// slot, by keyword.  Number fields take the text's leading decimal number,
// cut to the field's width.  One row per keyword, scanned in order, text
// fields first; the first exact, case-sensitive match acts, and no match
// stores nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "callcounter/fields/field_vocabulary.h"
#include "callcounter/fields/host_field.h"
#include "callcounter/fields/number_text.h"

namespace {

using host_field::SetNumber;
using host_field::SetText;

enum class Format {
  Text,   // the text as given
  Number, // its leading decimal number, at the field's width
};

using WritableField = host_field::Row<Format>;

// clang-format off
constexpr WritableField kWritableFields[] = {
    // keyword          host setter                                  width  format
    {"FIRST",           SetText<&Plugin::TsSetUserFirst>,                0, Format::Text},
    {"MIDDLE",          SetText<&Plugin::TsSetUserMiddle>,               0, Format::Text},
    {"LAST",            SetText<&Plugin::TsSetUserLast>,                 0, Format::Text},
    {"HANDLE",          SetText<&Plugin::TsSetUserHandle>,               0, Format::Text},
    {"TITLE",           SetText<&Plugin::TsSetUserTitle>,                0, Format::Text},
    {"POSITION",        SetText<&Plugin::TsSetUserPosition>,             0, Format::Text},
    {"COMPANY",         SetText<&Plugin::TsSetUserCompany>,              0, Format::Text},
    {"ADDRESS1",        SetText<&Plugin::TsSetUserAddress1>,             0, Format::Text},
    {"ADDRESS2",        SetText<&Plugin::TsSetUserAddress2>,             0, Format::Text},
    {"CITY",            SetText<&Plugin::TsSetUserCity>,                 0, Format::Text},
    {"STATE",           SetText<&Plugin::TsSetUserState>,                0, Format::Text},
    {"COUNTRY",         SetText<&Plugin::TsSetUserCountry>,              0, Format::Text},
    {"POSTAL",          SetText<&Plugin::TsSetUserPostal>,               0, Format::Text},
    {"PHONEHOME",       SetText<&Plugin::TsSetUserPhoneHome>,            0, Format::Text},
    {"PHONEWORK",       SetText<&Plugin::TsSetUserPhoneWork>,            0, Format::Text},
    {"PHONEFAX",        SetText<&Plugin::TsSetUserPhoneFax>,             0, Format::Text},
    {"PHONEBBS",        SetText<&Plugin::TsSetUserPhoneBBS>,             0, Format::Text},
    {"LOCALNET",        SetText<&Plugin::TsSetUserLocalNet>,             0, Format::Text},
    {"NETID",           SetText<&Plugin::TsSetUserNetID>,                0, Format::Text},
    {"BALANCE",         SetNumber<&Plugin::TsSetUserBalance>,           32, Format::Number},
    {"REVENUE",         SetNumber<&Plugin::TsSetUserRevenue>,           32, Format::Number},
    {"ULBYTES",         SetNumber<&Plugin::TsSetUserULBytes>,           32, Format::Number},
    {"ULFILES",         SetNumber<&Plugin::TsSetUserULFiles>,           16, Format::Number},
    {"DLBYTES",         SetNumber<&Plugin::TsSetUserDLBytes>,           32, Format::Number},
    {"DLFILES",         SetNumber<&Plugin::TsSetUserDLFiles>,           16, Format::Number},
    {"TOTALCALL",       SetNumber<&Plugin::TsSetUserTotalCall>,         16, Format::Number},
    {"DAYBYTELEFT",     SetNumber<&Plugin::TsSetUserDayByteLeft>,       32, Format::Number},
    {"WEEKBYTELEFT",    SetNumber<&Plugin::TsSetUserWeekByteLeft>,      32, Format::Number},
    {"MONTHBYTELEFT",   SetNumber<&Plugin::TsSetUserMonthByteLeft>,     32, Format::Number},
    {"PERMBYTE",        SetNumber<&Plugin::TsSetUserPermByte>,          32, Format::Number},
    {"DAYTIMELEFT",     SetNumber<&Plugin::TsSetUserDayTimeLeft>,       16, Format::Number},
    {"WEEKTIMELEFT",    SetNumber<&Plugin::TsSetUserWeekTimeLeft>,      16, Format::Number},
    {"MONTHTIMELEFT",   SetNumber<&Plugin::TsSetUserMonthTimeLeft>,     16, Format::Number},
    {"PERMTIME",        SetNumber<&Plugin::TsSetUserPermTime>,          32, Format::Number},
    {"BYTERATIO",       SetNumber<&Plugin::TsSetUserByteRatio>,         16, Format::Number},
    {"FILERATIO",       SetNumber<&Plugin::TsSetUserFileRatio>,         16, Format::Number},
    {"CALLBYTE",        SetNumber<&Plugin::TsSetUserCallByte>,          32, Format::Number},
    {"DAYBYTE",         SetNumber<&Plugin::TsSetUserDayByte>,           32, Format::Number},
    {"MONTHBYTE",       SetNumber<&Plugin::TsSetUserMonthByte>,         32, Format::Number},
};
// clang-format on

// Every row calls the kind of setter its format stores, at the width the
// service really has.
constexpr host_field::Needs NeedsOf(Format format) {
  using host_field::ServiceKind;
  switch (format) {
  case Format::Text:
    return {ServiceKind::TextSetter};
  case Format::Number:
    return {ServiceKind::NumberSetter, true};
  }
  return {ServiceKind::None};
}
static_assert(host_field::RowsAreConsistent(kWritableFields, NeedsOf));

// A text field holds what its getter reads: the limit of the lookup's row
// of the same keyword.
std::uint16_t TextLimit(std::string_view keyword) noexcept {
  for (const fields::FieldKeyword &row : fields::UserKeywords()) {
    if (row.keyword == keyword) {
      return row.limit;
    }
  }
  return 0;
}

} // namespace

void fields::SetUserField(const Plugin &plugin, const char *keyword,
                          const char *info) noexcept {
  const WritableField *row = host_field::FindRow(kWritableFields, keyword);
  if (row == nullptr) {
    return;
  }
  switch (row->format) {
  case Format::Text:
    (plugin.*(row->service.set_text))(info);
    break;
  case Format::Number:
    row->service.set_number(plugin, fields::ReadDecimal(info));
    break;
  }
}

std::span<const fields::FieldKeyword> fields::WritableKeywords() noexcept {
  static const auto list = [] {
    std::array<FieldKeyword, std::size(kWritableFields)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const WritableField &row = kWritableFields[i];
      rows[i] = row.format == Format::Text
                    ? FieldKeyword{row.keyword, FieldKind::Text,
                                   TextLimit(row.keyword)}
                    : FieldKeyword{row.keyword, FieldKind::Number,
                                   row.limit_or_width};
    }
    return rows;
  }();
  return list;
}
