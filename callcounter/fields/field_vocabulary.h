/// @file
/// The field vocabulary for any plug-in, not only the call counter: the
/// splitter of quoted comma-separated lines and keyword access to the
/// caller's fields and the board's settings, over any Plugin's slot.
///
/// Keywords are upper-case and matched exactly; an unknown one gives no
/// text and stores nothing.  The call counter's members (Marlek::userinfo,
/// sysinfo, setuserinfo, cqparse) are these functions on its own object.
/// Every keyword, with its kind and limit, is listed in
/// "callcounter/fields/field_keywords.h", whose lists these functions'
/// tables are made from; below the splitter, a getter per text field reads
/// it within its keyword's limit.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "callcounter/fields/field_keywords.h"
#include "callcounter/fields/field_name.h"
#include "framework/plugin.h"

namespace fields {

// ---- Lookups -----------------------------------------------------------
/// The text of a field of the caller on `plugin`'s slot: "FIRST", "LAST",
/// "HANDLE", "NAME" (first, middle and last), "ID", "BIRTH",
/// "USERBALANCE", ...
std::optional<std::string> UserField(const Plugin &plugin,
                                     std::string_view keyword);
/// The text of a board setting or of the date and time: "SYSTEMNAME",
/// "TODAYSSHORTDATE", "TIMENOW", "PAGEFROM", ...
std::optional<std::string> SystemField(const Plugin &plugin,
                                       std::string_view keyword);

/// The same texts stored into `info`, which keeps what it held for an
/// unknown keyword.  The C forms write into the caller's buffer, which must
/// hold the field: at most 183 bytes for a user field ("NAME": three parts
/// of up to 60 characters and two blanks) and 201 for a board setting
/// ("CREDITCARD"); they store nothing when memory runs out.
void UserField(const Plugin &plugin, const char *keyword, char *info) noexcept;
void UserField(const Plugin &plugin, std::string_view keyword,
               std::string &info);
void SystemField(const Plugin &plugin, const char *keyword,
                 char *info) noexcept;
void SystemField(const Plugin &plugin, std::string_view keyword,
                 std::string &info);

// ---- Setter ------------------------------------------------------------
/// Stores `info` into a writable field of the caller ("FIRST", "BALANCE",
/// ...); a number field takes the text's leading decimal number, cut to the
/// field's width.
void SetUserField(const Plugin &plugin, const char *keyword,
                  const char *info) noexcept;

// ---- Splitter ----------------------------------------------------------
/// Field `number` (from 1) of a comma-separated line whose fields may be
/// double-quoted.  `field` must hold strlen(line) + 1 bytes.  An empty line
/// leaves `field` untouched.
void SplitField(const char *line, char *field, std::int16_t number) noexcept;
/// The same, into a string that keeps what it held when nothing is stored.
void SplitField(std::string_view line, std::string &field, std::int16_t number);

// ---- Text getters ------------------------------------------------------
// One per text field of the host's lists, fields::UserFirst(plugin) to
// fields::SysTimeZone(plugin): the field read into a buffer of the limit
// of the keyword that names it, so that no limit can be larger than the
// buffer it is written into.
//
//   const std::string first = fields::UserFirst(*this);

/// The limit of the text keyword of `list` that names `field`; 0 for none.
consteval std::uint16_t TextLimit(std::span<const FieldKeyword> list,
                                  std::string_view field) {
  for (const FieldKeyword &row : list) {
    if (row.kind == FieldKind::Text && KeywordNamesField(row.keyword, field)) {
      return row.limit;
    }
  }
  return 0;
}

template <std::uint16_t Limit>
std::string ReadWithin(const Plugin &plugin,
                       void (Plugin::*getter)(char *, std::uint16_t)
                           const noexcept) {
  static_assert(Limit > 0, "no keyword names this text field");
  char text[Limit + 1] = {};
  (plugin.*getter)(text, Limit);
  return std::string(text, strnlen(text, Limit));
}

#define FIELDS_USER_TEXT_GETTER(get_ord, set_ord, Field)                       \
  inline std::string User##Field(const Plugin &plugin) {                       \
    return ReadWithin<TextLimit(user::kAll, #Field)>(                          \
        plugin, &Plugin::TsGetUser##Field);                                    \
  }
TS_USER_TEXT_FIELDS(FIELDS_USER_TEXT_GETTER)
#undef FIELDS_USER_TEXT_GETTER
#define FIELDS_SYS_TEXT_GETTER(ord, Setting)                                   \
  inline std::string Sys##Setting(const Plugin &plugin) {                      \
    return ReadWithin<TextLimit(system::kAll, #Setting)>(                      \
        plugin, &Plugin::TsGetSys##Setting);                                   \
  }
TS_SYS_TEXT_SETTINGS(FIELDS_SYS_TEXT_GETTER)
#undef FIELDS_SYS_TEXT_GETTER

} // namespace fields
