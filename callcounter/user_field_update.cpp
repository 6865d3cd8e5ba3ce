// User field update: stores a text into one field of the caller on the
// slot, by keyword.  Number fields take the text's leading decimal number,
// cut to the field's width.  One row per keyword, scanned in order, text
// fields first; the first exact, case-sensitive match acts, and no match
// stores nothing.
#include <cstdint>
#include <string_view>

#include "callcounter/host_field.h"
#include "callcounter/marlek.h"
#include "callcounter/number_text.h"

namespace {

using TextSetter = void (Plugin::*)(const char *) const noexcept;
// A number setter of any width, given the 32-bit value; a narrower field
// keeps its low bits.
using NumberSetter = void (*)(const Plugin &, std::uint32_t) noexcept;

template <class> struct SetterValue;
template <class T> struct SetterValue<void (Plugin::*)(T) const noexcept> {
  using type = T;
};

template <auto Setter>
void Narrowed(const Plugin &plugin, std::uint32_t value) noexcept {
  using Value = typename SetterValue<decltype(Setter)>::type;
  (plugin.*Setter)(static_cast<Value>(value));
}

enum class SetterKind { Text, Number };

struct HostSetter {
  SetterKind kind;
  TextSetter text = nullptr;
  NumberSetter number = nullptr;
  unsigned bits = 0; // width of what `number` stores
};

template <auto Setter>
constexpr HostSetter Text{.kind = SetterKind::Text, .text = Setter};
template <auto Setter>
constexpr HostSetter Number{
    .kind = SetterKind::Number,
    .number = &Narrowed<Setter>,
    .bits = 8 * sizeof(typename SetterValue<decltype(Setter)>::type)};

// Turns a keyword and a text into one call of a host setter. The row table drives both entry
// points: SetUserField finds the row and stores through it, while WritableKeywords lists the same
// rows with their kinds and limits. The limits of text fields are not in this table but come from
// the lookup's list, through TextLimit, so the two tables are tied by the spelling of their
// keywords. Storing keeps no state between calls; only the list is built once and kept.
enum class Format {
  Text,   // the text as given
  Number, // its leading decimal number, at the field's width
};

struct WritableField {
  std::string_view keyword;
  HostSetter setter;
  unsigned width; // bits, for number fields
  Format format;
};

// clang-format off
constexpr WritableField kWritableFields[] = {
    // keyword          host setter                                  width  format
    {"FIRST",           Text<&Plugin::TsSetUserFirst>,                   0, Format::Text},
    {"MIDDLE",          Text<&Plugin::TsSetUserMiddle>,                  0, Format::Text},
    {"LAST",            Text<&Plugin::TsSetUserLast>,                    0, Format::Text},
    {"HANDLE",          Text<&Plugin::TsSetUserHandle>,                  0, Format::Text},
    {"TITLE",           Text<&Plugin::TsSetUserTitle>,                   0, Format::Text},
    {"POSITION",        Text<&Plugin::TsSetUserPosition>,                0, Format::Text},
    {"COMPANY",         Text<&Plugin::TsSetUserCompany>,                 0, Format::Text},
    {"ADDRESS1",        Text<&Plugin::TsSetUserAddress1>,                0, Format::Text},
    {"ADDRESS2",        Text<&Plugin::TsSetUserAddress2>,                0, Format::Text},
    {"CITY",            Text<&Plugin::TsSetUserCity>,                    0, Format::Text},
    {"STATE",           Text<&Plugin::TsSetUserState>,                   0, Format::Text},
    {"COUNTRY",         Text<&Plugin::TsSetUserCountry>,                 0, Format::Text},
    {"POSTAL",          Text<&Plugin::TsSetUserPostal>,                  0, Format::Text},
    {"PHONEHOME",       Text<&Plugin::TsSetUserPhoneHome>,               0, Format::Text},
    {"PHONEWORK",       Text<&Plugin::TsSetUserPhoneWork>,               0, Format::Text},
    {"PHONEFAX",        Text<&Plugin::TsSetUserPhoneFax>,                0, Format::Text},
    {"PHONEBBS",        Text<&Plugin::TsSetUserPhoneBBS>,                0, Format::Text},
    {"LOCALNET",        Text<&Plugin::TsSetUserLocalNet>,                0, Format::Text},
    {"NETID",           Text<&Plugin::TsSetUserNetID>,                   0, Format::Text},
    {"BALANCE",         Number<&Plugin::TsSetUserBalance>,              32, Format::Number},
    {"REVENUE",         Number<&Plugin::TsSetUserRevenue>,              32, Format::Number},
    {"ULBYTES",         Number<&Plugin::TsSetUserULBytes>,              32, Format::Number},
    {"ULFILES",         Number<&Plugin::TsSetUserULFiles>,              16, Format::Number},
    {"DLBYTES",         Number<&Plugin::TsSetUserDLBytes>,              32, Format::Number},
    {"DLFILES",         Number<&Plugin::TsSetUserDLFiles>,              16, Format::Number},
    {"TOTALCALL",       Number<&Plugin::TsSetUserTotalCall>,            16, Format::Number},
    {"DAYBYTELEFT",     Number<&Plugin::TsSetUserDayByteLeft>,          32, Format::Number},
    {"WEEKBYTELEFT",    Number<&Plugin::TsSetUserWeekByteLeft>,         32, Format::Number},
    {"MONTHBYTELEFT",   Number<&Plugin::TsSetUserMonthByteLeft>,        32, Format::Number},
    {"PERMBYTE",        Number<&Plugin::TsSetUserPermByte>,             32, Format::Number},
    {"DAYTIMELEFT",     Number<&Plugin::TsSetUserDayTimeLeft>,          16, Format::Number},
    {"WEEKTIMELEFT",    Number<&Plugin::TsSetUserWeekTimeLeft>,         16, Format::Number},
    {"MONTHTIMELEFT",   Number<&Plugin::TsSetUserMonthTimeLeft>,        16, Format::Number},
    {"PERMTIME",        Number<&Plugin::TsSetUserPermTime>,             32, Format::Number},
    {"BYTERATIO",       Number<&Plugin::TsSetUserByteRatio>,            16, Format::Number},
    {"FILERATIO",       Number<&Plugin::TsSetUserFileRatio>,            16, Format::Number},
    {"CALLBYTE",        Number<&Plugin::TsSetUserCallByte>,             32, Format::Number},
    {"DAYBYTE",         Number<&Plugin::TsSetUserDayByte>,              32, Format::Number},
    {"MONTHBYTE",       Number<&Plugin::TsSetUserMonthByte>,            32, Format::Number},
};
// clang-format on

constexpr bool RowsAreConsistent() {
  for (const WritableField &row : kWritableFields) {
    const bool consistent = row.format == Format::Text
                                ? row.setter.kind == SetterKind::Text
                                : row.setter.kind == SetterKind::Number &&
                                      row.setter.bits == row.width;
    if (!consistent) {
      return false;
    }
  }
  return true;
}
static_assert(RowsAreConsistent());

} // namespace

void Marlek::setuserinfo(const char *fld_t, const char *info) noexcept {
  const WritableField *row = host_field::FindRow(kWritableFields, fld_t);
  if (row == nullptr) {
    return;
  }
  switch (row->format) {
  case Format::Text:
    (this->*(row->setter.text))(info);
    break;
  case Format::Number:
    row->setter.number(*this, ReadDecimal(info));
    break;
  }
}
