/// @file
/// Every keyword of the field vocabulary, in three lists: the caller's
/// fields that fields::UserField reads, the board's settings and the clock
/// that fields::SystemField reads, and the caller's fields that
/// fields::SetUserField stores.  The lookups' and the setter's tables are
/// expanded from these lists, and so are the constants and tables below,
/// so nothing here can say what the vocabulary does not do.
///
///   fields::UserField(*this, fields::user::USERTOTALCALL)
///   fields::SetUserField(*this, fields::writable::TOTALCALL, "42")
///
/// Keywords are matched exactly: a name that is not below names nothing,
/// and a constant that is not below does not compile.  Each list is also a
/// table, fields::user::kAll and the others, in the order the keywords are
/// tried.
///
/// A row is X(KEYWORD, service, limit, Kind): the Plugin member that reads
/// or stores the field (nullptr where the kind says: "NAME" reads three
/// getters, "TODAYSDATE" the clock), a text's limit in characters or a
/// number's width in bits, and the kind of field:
///   Text               at most `limit` characters; a longer text to store
///                      is the host's to cut
///   FullName           FIRST, MIDDLE and LAST, one blank apart, each of at
///                      most `limit` characters
///   Number             a number of `limit` bits, read as signed 32-bit
///                      decimal text: a 32-bit field reads 2147483648 and
///                      above as negative ("USERBALANCE" with 4294967295
///                      reads "-1"); a 16- or 8-bit one is never negative.
///                      The row's getter answers the unsigned value:
///                      TsGetUserBalance() is 4294967295 there
///   NumberOrUnlimited  as Number; 0 reads "Unlimited"
///   Date               a host date value, read as month/day/year (7/4/1996)
///   TimeOfDay          minutes since midnight (`limit` bits), read as
///                      hours:minutes (8:05)
///   ClockDate          the clock's date, read as month/day/year
///   ClockText          the clock as the host writes it, at most `limit`
///                      characters
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fields {

enum class FieldKind : std::uint8_t {
  Text,
  Number,
  NumberOrUnlimited,
  Date,
  TimeOfDay,
  FullName,
  ClockDate,
  ClockText,
};

struct FieldKeyword {
  std::string_view keyword;
  FieldKind kind;
  std::uint16_t limit; // characters for texts, bits for numbers
};

} // namespace fields

// The caller's fields, read with fields::UserField, in the order tried.
// clang-format off
#define FIELDS_USER_KEYWORDS(X)                                                \
  X(FIRST,             &Plugin::TsGetUserFirst,             20, Text)          \
  X(MIDDLE,            &Plugin::TsGetUserMiddle,            20, Text)          \
  X(LAST,              &Plugin::TsGetUserLast,              20, Text)          \
  X(HANDLE,            &Plugin::TsGetUserHandle,            20, Text)          \
  X(TITLE,             &Plugin::TsGetUserTitle,             10, Text)          \
  X(POSITION,          &Plugin::TsGetUserPosition,          30, Text)          \
  X(COMPANY,           &Plugin::TsGetUserCompany,           50, Text)          \
  X(ADDRESS1,          &Plugin::TsGetUserAddress1,          40, Text)          \
  X(ADDRESS2,          &Plugin::TsGetUserAddress2,          40, Text)          \
  X(CITY,              &Plugin::TsGetUserCity,              40, Text)          \
  X(STATE,             &Plugin::TsGetUserState,              3, Text)          \
  X(COUNTRY,           &Plugin::TsGetUserCountry,           40, Text)          \
  X(POSTAL,            &Plugin::TsGetUserPostal,            10, Text)          \
  X(PHONEHOME,         &Plugin::TsGetUserPhoneHome,         20, Text)          \
  X(PHONEWORK,         &Plugin::TsGetUserPhoneWork,         20, Text)          \
  X(PHONEFAX,          &Plugin::TsGetUserPhoneFax,          20, Text)          \
  X(PHONEBBS,          &Plugin::TsGetUserPhoneBBS,          20, Text)          \
  X(LOCALNET,          &Plugin::TsGetUserLocalNet,          20, Text)          \
  X(NETID,             &Plugin::TsGetUserNetID,             60, Text)          \
  X(ID,                &Plugin::TsGetUserID,                32, Number)        \
  X(NAME,              nullptr,                             60, FullName)      \
  X(BIRTH,             &Plugin::TsGetUserBirth,             32, Date)          \
  X(USERFIRSTCALL,     &Plugin::TsGetUserFirstCall,         32, Date)          \
  X(USERLASTCALL,      &Plugin::TsGetUserLastCall,          32, Date)          \
  X(USEREXPIRATION,    &Plugin::TsGetUserExpiration,        32, Date)          \
  X(USERBALANCE,       &Plugin::TsGetUserBalance,           32, Number)        \
  X(USERREVENUE,       &Plugin::TsGetUserRevenue,           32, Number)        \
  X(USERULBYTES,       &Plugin::TsGetUserULBytes,           32, Number)        \
  X(USERULFILES,       &Plugin::TsGetUserULFiles,           16, Number)        \
  X(USERDLBYTES,       &Plugin::TsGetUserDLBytes,           32, Number)        \
  X(USERDLFILES,       &Plugin::TsGetUserDLFiles,           16, Number)        \
  X(USERTOTALCALL,     &Plugin::TsGetUserTotalCall,         16, Number)        \
  X(USERDAYBYTELEFT,   &Plugin::TsGetUserDayByteLeft,       32, Number)        \
  X(USERWEEKBYTELEFT,  &Plugin::TsGetUserWeekByteLeft,      32, Number)        \
  X(USERMONTHBYTELEFT, &Plugin::TsGetUserMonthByteLeft,     32, Number)        \
  X(USERPERMBYTE,      &Plugin::TsGetUserPermByte,          32, Number)        \
  X(USERDAYTIMELEFT,   &Plugin::TsGetUserDayTimeLeft,       16, Number)        \
  X(USERWEEKTIMELEFT,  &Plugin::TsGetUserWeekTimeLeft,      16, Number)        \
  X(USERMONTHTIMELEFT, &Plugin::TsGetUserMonthTimeLeft,     16, Number)        \
  X(USERPERMTIME,      &Plugin::TsGetUserPermTime,          32, Number)        \
  X(USERBYTERATIO,     &Plugin::TsGetUserByteRatio,         16, Number)        \
  X(USERFILERATIO,     &Plugin::TsGetUserFileRatio,         16, Number)        \
  X(USERCALLBYTE,      &Plugin::TsGetUserCallByte,          32, Number)        \
  X(USERDAYBYTE,       &Plugin::TsGetUserDayByte,           32, Number)        \
  X(USERMONTHBYTE,     &Plugin::TsGetUserMonthByte,         32, Number)        \
  X(USERCALLTIME,      &Plugin::TsGetUserCallTime,          16, NumberOrUnlimited) \
  X(USERDAYTIME,       &Plugin::TsGetUserDayTime,           16, NumberOrUnlimited) \
  X(USERWEEKTIME,      &Plugin::TsGetUserWeekTime,          16, NumberOrUnlimited) \
  X(USERMONTHTIME,     &Plugin::TsGetUserMonthTime,         16, NumberOrUnlimited)

// The board's settings and the clock, read with fields::SystemField.
#define FIELDS_SYSTEM_KEYWORDS(X)                                              \
  X(SYSTEMNAME,        &Plugin::TsGetSysSystemName,         80, Text)          \
  X(PAGEFROM,          &Plugin::TsGetSysPageFrom,           16, TimeOfDay)     \
  X(PAGETO,            &Plugin::TsGetSysPageTo,             16, TimeOfDay)     \
  X(CREDITCARD,        &Plugin::TsGetSysCreditCard,        200, Text)          \
  X(ADULTAGE,          &Plugin::TsGetSysAdultAge,            8, Number)        \
  X(TIMEZONE,          &Plugin::TsGetSysTimeZone,           80, Text)          \
  X(TODAYSDATE,        nullptr,                             32, ClockDate)     \
  X(TODAYSLONGDATE,    &Plugin::TsSysLongDate,              30, ClockText)     \
  X(TODAYSSHORTDATE,   &Plugin::TsSysShortDate,             30, ClockText)     \
  X(TIMENOW,           &Plugin::TsSysTime,                  25, ClockText)

// The caller's fields that fields::SetUserField stores, text fields
// first: the number fields have no "USER" in front.  A text's limit is
// the one its lookup reads (0 here: the table below fills it in).
#define FIELDS_WRITABLE_KEYWORDS(X)                                            \
  X(FIRST,             &Plugin::TsSetUserFirst,              0, Text)          \
  X(MIDDLE,            &Plugin::TsSetUserMiddle,             0, Text)          \
  X(LAST,              &Plugin::TsSetUserLast,               0, Text)          \
  X(HANDLE,            &Plugin::TsSetUserHandle,             0, Text)          \
  X(TITLE,             &Plugin::TsSetUserTitle,              0, Text)          \
  X(POSITION,          &Plugin::TsSetUserPosition,           0, Text)          \
  X(COMPANY,           &Plugin::TsSetUserCompany,            0, Text)          \
  X(ADDRESS1,          &Plugin::TsSetUserAddress1,           0, Text)          \
  X(ADDRESS2,          &Plugin::TsSetUserAddress2,           0, Text)          \
  X(CITY,              &Plugin::TsSetUserCity,               0, Text)          \
  X(STATE,             &Plugin::TsSetUserState,              0, Text)          \
  X(COUNTRY,           &Plugin::TsSetUserCountry,            0, Text)          \
  X(POSTAL,            &Plugin::TsSetUserPostal,             0, Text)          \
  X(PHONEHOME,         &Plugin::TsSetUserPhoneHome,          0, Text)          \
  X(PHONEWORK,         &Plugin::TsSetUserPhoneWork,          0, Text)          \
  X(PHONEFAX,          &Plugin::TsSetUserPhoneFax,           0, Text)          \
  X(PHONEBBS,          &Plugin::TsSetUserPhoneBBS,           0, Text)          \
  X(LOCALNET,          &Plugin::TsSetUserLocalNet,           0, Text)          \
  X(NETID,             &Plugin::TsSetUserNetID,              0, Text)          \
  X(BALANCE,           &Plugin::TsSetUserBalance,           32, Number)        \
  X(REVENUE,           &Plugin::TsSetUserRevenue,           32, Number)        \
  X(ULBYTES,           &Plugin::TsSetUserULBytes,           32, Number)        \
  X(ULFILES,           &Plugin::TsSetUserULFiles,           16, Number)        \
  X(DLBYTES,           &Plugin::TsSetUserDLBytes,           32, Number)        \
  X(DLFILES,           &Plugin::TsSetUserDLFiles,           16, Number)        \
  X(TOTALCALL,         &Plugin::TsSetUserTotalCall,         16, Number)        \
  X(DAYBYTELEFT,       &Plugin::TsSetUserDayByteLeft,       32, Number)        \
  X(WEEKBYTELEFT,      &Plugin::TsSetUserWeekByteLeft,      32, Number)        \
  X(MONTHBYTELEFT,     &Plugin::TsSetUserMonthByteLeft,     32, Number)        \
  X(PERMBYTE,          &Plugin::TsSetUserPermByte,          32, Number)        \
  X(DAYTIMELEFT,       &Plugin::TsSetUserDayTimeLeft,       16, Number)        \
  X(WEEKTIMELEFT,      &Plugin::TsSetUserWeekTimeLeft,      16, Number)        \
  X(MONTHTIMELEFT,     &Plugin::TsSetUserMonthTimeLeft,     16, Number)        \
  X(PERMTIME,          &Plugin::TsSetUserPermTime,          32, Number)        \
  X(BYTERATIO,         &Plugin::TsSetUserByteRatio,         16, Number)        \
  X(FILERATIO,         &Plugin::TsSetUserFileRatio,         16, Number)        \
  X(CALLBYTE,          &Plugin::TsSetUserCallByte,          32, Number)        \
  X(DAYBYTE,           &Plugin::TsSetUserDayByte,           32, Number)        \
  X(MONTHBYTE,         &Plugin::TsSetUserMonthByte,         32, Number)
// clang-format on

// A constant per keyword, and the list as a table of keyword, kind and
// limit.
#define FIELDS_KEYWORD_CONSTANT(keyword, service, limit, kind)                 \
  inline constexpr char keyword[] = #keyword;
#define FIELDS_KEYWORD_ROW(keyword, service, limit, kind)                      \
  FieldKeyword{#keyword, FieldKind::kind, limit},

namespace fields {

namespace user {
FIELDS_USER_KEYWORDS(FIELDS_KEYWORD_CONSTANT)
inline constexpr FieldKeyword kAll[] = {
    FIELDS_USER_KEYWORDS(FIELDS_KEYWORD_ROW)};
} // namespace user

namespace system {
FIELDS_SYSTEM_KEYWORDS(FIELDS_KEYWORD_CONSTANT)
inline constexpr FieldKeyword kAll[] = {
    FIELDS_SYSTEM_KEYWORDS(FIELDS_KEYWORD_ROW)};
} // namespace system

/// The limit the lookup of `keyword` reads, for a field of `kind` that is
/// stored: a text holds what its getter reads, a number keeps its width.
constexpr std::uint16_t StoredLimit(std::string_view keyword, FieldKind kind,
                                    std::uint16_t width) noexcept {
  if (kind != FieldKind::Text) {
    return width;
  }
  for (const FieldKeyword &row : user::kAll) {
    if (row.keyword == keyword) {
      return row.limit;
    }
  }
  return 0;
}

namespace writable {
FIELDS_WRITABLE_KEYWORDS(FIELDS_KEYWORD_CONSTANT)
#define FIELDS_WRITABLE_ROW(keyword, service, limit, kind)                     \
  FieldKeyword{#keyword, FieldKind::kind,                                      \
               StoredLimit(#keyword, FieldKind::kind, limit)},
inline constexpr FieldKeyword kAll[] = {
    FIELDS_WRITABLE_KEYWORDS(FIELDS_WRITABLE_ROW)};
#undef FIELDS_WRITABLE_ROW
} // namespace writable

} // namespace fields

#undef FIELDS_KEYWORD_ROW
#undef FIELDS_KEYWORD_CONSTANT
