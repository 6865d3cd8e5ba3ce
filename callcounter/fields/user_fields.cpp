// User field lookup: the text of one field of the caller on the slot, by
// keyword.  One row per keyword, scanned in order; the first exact,
// case-sensitive match acts, and no match leaves the output as it was.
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

using host_field::Number;
using host_field::Text;

enum class Format {
  Text,              // the getter's text, cut at the limit
  FullName,          // first, middle and last name, each cut at the limit
  Number,            // decimal, signed 32-bit
  NumberOrUnlimited, // as Number, but "Unlimited" for 0
  Date,              // a host date value as month/day/year
};

using UserField = host_field::Row<Format>;

// clang-format off
constexpr UserField kUserFields[] = {
    // keyword              host getter                                 limit  format
    {"FIRST",               Text<&Plugin::TsGetUserFirst>,                 20, Format::Text},
    {"MIDDLE",              Text<&Plugin::TsGetUserMiddle>,                20, Format::Text},
    {"LAST",                Text<&Plugin::TsGetUserLast>,                  20, Format::Text},
    {"HANDLE",              Text<&Plugin::TsGetUserHandle>,                20, Format::Text},
    {"TITLE",               Text<&Plugin::TsGetUserTitle>,                 10, Format::Text},
    {"POSITION",            Text<&Plugin::TsGetUserPosition>,              30, Format::Text},
    {"COMPANY",             Text<&Plugin::TsGetUserCompany>,               50, Format::Text},
    {"ADDRESS1",            Text<&Plugin::TsGetUserAddress1>,              40, Format::Text},
    {"ADDRESS2",            Text<&Plugin::TsGetUserAddress2>,              40, Format::Text},
    {"CITY",                Text<&Plugin::TsGetUserCity>,                  40, Format::Text},
    {"STATE",               Text<&Plugin::TsGetUserState>,                  3, Format::Text},
    {"COUNTRY",             Text<&Plugin::TsGetUserCountry>,               40, Format::Text},
    {"POSTAL",              Text<&Plugin::TsGetUserPostal>,                10, Format::Text},
    {"PHONEHOME",           Text<&Plugin::TsGetUserPhoneHome>,             20, Format::Text},
    {"PHONEWORK",           Text<&Plugin::TsGetUserPhoneWork>,             20, Format::Text},
    {"PHONEFAX",            Text<&Plugin::TsGetUserPhoneFax>,              20, Format::Text},
    {"PHONEBBS",            Text<&Plugin::TsGetUserPhoneBBS>,              20, Format::Text},
    {"LOCALNET",            Text<&Plugin::TsGetUserLocalNet>,              20, Format::Text},
    {"NETID",               Text<&Plugin::TsGetUserNetID>,                 60, Format::Text},
    // keyword              host getter                                 width  format
    {"ID",                  Number<&Plugin::TsGetUserID>,                  32, Format::Number},
    // First, middle and last name, each through its own getter.
    {"NAME",                {},                                            60, Format::FullName},
    {"BIRTH",               Number<&Plugin::TsGetUserBirth>,               32, Format::Date},
    {"USERFIRSTCALL",       Number<&Plugin::TsGetUserFirstCall>,           32, Format::Date},
    {"USERLASTCALL",        Number<&Plugin::TsGetUserLastCall>,            32, Format::Date},
    {"USEREXPIRATION",      Number<&Plugin::TsGetUserExpiration>,          32, Format::Date},
    {"USERBALANCE",         Number<&Plugin::TsGetUserBalance>,             32, Format::Number},
    {"USERREVENUE",         Number<&Plugin::TsGetUserRevenue>,             32, Format::Number},
    {"USERULBYTES",         Number<&Plugin::TsGetUserULBytes>,             32, Format::Number},
    {"USERULFILES",         Number<&Plugin::TsGetUserULFiles>,             16, Format::Number},
    {"USERDLBYTES",         Number<&Plugin::TsGetUserDLBytes>,             32, Format::Number},
    {"USERDLFILES",         Number<&Plugin::TsGetUserDLFiles>,             16, Format::Number},
    {"USERTOTALCALL",       Number<&Plugin::TsGetUserTotalCall>,           16, Format::Number},
    {"USERDAYBYTELEFT",     Number<&Plugin::TsGetUserDayByteLeft>,         32, Format::Number},
    {"USERWEEKBYTELEFT",    Number<&Plugin::TsGetUserWeekByteLeft>,        32, Format::Number},
    {"USERMONTHBYTELEFT",   Number<&Plugin::TsGetUserMonthByteLeft>,       32, Format::Number},
    {"USERPERMBYTE",        Number<&Plugin::TsGetUserPermByte>,            32, Format::Number},
    {"USERDAYTIMELEFT",     Number<&Plugin::TsGetUserDayTimeLeft>,         16, Format::Number},
    {"USERWEEKTIMELEFT",    Number<&Plugin::TsGetUserWeekTimeLeft>,        16, Format::Number},
    {"USERMONTHTIMELEFT",   Number<&Plugin::TsGetUserMonthTimeLeft>,       16, Format::Number},
    {"USERPERMTIME",        Number<&Plugin::TsGetUserPermTime>,            32, Format::Number},
    {"USERBYTERATIO",       Number<&Plugin::TsGetUserByteRatio>,           16, Format::Number},
    {"USERFILERATIO",       Number<&Plugin::TsGetUserFileRatio>,           16, Format::Number},
    {"USERCALLBYTE",        Number<&Plugin::TsGetUserCallByte>,            32, Format::Number},
    {"USERDAYBYTE",         Number<&Plugin::TsGetUserDayByte>,             32, Format::Number},
    {"USERMONTHBYTE",       Number<&Plugin::TsGetUserMonthByte>,           32, Format::Number},
    {"USERCALLTIME",        Number<&Plugin::TsGetUserCallTime>,            16, Format::NumberOrUnlimited},
    {"USERDAYTIME",         Number<&Plugin::TsGetUserDayTime>,             16, Format::NumberOrUnlimited},
    {"USERWEEKTIME",        Number<&Plugin::TsGetUserWeekTime>,            16, Format::NumberOrUnlimited},
    {"USERMONTHTIME",       Number<&Plugin::TsGetUserMonthTime>,           16, Format::NumberOrUnlimited},
};
// clang-format on

// Every row calls the kind of getter its format reads, at the width the
// service really has.
constexpr host_field::Needs NeedsOf(Format format) {
  using host_field::ServiceKind;
  switch (format) {
  case Format::Text:
    return {ServiceKind::TextGetter};
  case Format::FullName:
    return {ServiceKind::None};
  case Format::Number:
  case Format::NumberOrUnlimited:
  case Format::Date:
    return {ServiceKind::NumberGetter, true};
  }
  return {ServiceKind::None};
}
static_assert(host_field::RowsAreConsistent(kUserFields, NeedsOf));

constexpr fields::FieldKind KindOf(Format format) {
  using fields::FieldKind;
  switch (format) {
  case Format::Text:
    return FieldKind::Text;
  case Format::FullName:
    return FieldKind::FullName;
  case Format::Number:
    return FieldKind::Number;
  case Format::NumberOrUnlimited:
    return FieldKind::NumberOrUnlimited;
  case Format::Date:
    return FieldKind::Date;
  }
  return FieldKind::Text;
}

constexpr auto kUserKeywords = [] {
  std::array<fields::FieldKeyword, std::size(kUserFields)> list{};
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i] = {kUserFields[i].keyword, KindOf(kUserFields[i].format),
               kUserFields[i].limit_or_width};
  }
  return list;
}();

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
  const UserField *row = host_field::FindRow(kUserFields, keyword);
  if (row == nullptr) {
    return std::nullopt;
  }
  switch (row->format) {
  case Format::Text:
    return host_field::ReadText(plugin, row->service.text, row->limit_or_width);
  case Format::FullName:
    return FullName(plugin, row->limit_or_width);
  case Format::Number:
    return fields::SignedDecimalText(row->service.number(plugin));
  case Format::NumberOrUnlimited: {
    const std::uint32_t value = row->service.number(plugin);
    return value == 0 ? std::string("Unlimited")
                      : fields::SignedDecimalText(value);
  }
  case Format::Date:
    return host_field::MonthDayYear(row->service.number(plugin));
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> fields::UserField(const Plugin &plugin,
                                             std::string_view keyword) {
  return UserFieldText(plugin, keyword);
}

void fields::UserField(const Plugin &plugin, const char *keyword,
                       char *info) noexcept {
  host_field::CopyAnswer([&] { return UserFieldText(plugin, keyword); }, info);
}

void fields::UserField(const Plugin &plugin, std::string_view keyword,
                       std::string &info) {
  host_field::CopyAnswer([&] { return UserFieldText(plugin, keyword); }, info);
}

std::span<const fields::FieldKeyword> fields::UserKeywords() noexcept {
  return kUserKeywords;
}
