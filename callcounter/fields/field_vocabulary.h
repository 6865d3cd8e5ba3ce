// The field vocabulary for any plug-in, not only the call counter: the
// splitter of quoted comma-separated lines and keyword access to the
// caller's fields and the board's settings, over any Plugin's slot.
//
// Keywords are upper-case and matched exactly; an unknown one gives no
// text and stores nothing.  The call counter's members (Marlek::userinfo,
// sysinfo, setuserinfo, cqparse) are these functions on its own object.
// Every keyword, with its kind and limit, is listed in
// "callcounter/fields/field_keywords.h", which the build writes from the tables
// these functions read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/plugin.h"

namespace fields {

// ---- Lookups -----------------------------------------------------------
// The text of a field of the caller on `plugin`'s slot: "FIRST", "LAST",
// "HANDLE", "NAME" (first, middle and last), "ID", "BIRTH",
// "USERBALANCE", ...
std::optional<std::string> UserField(const Plugin &plugin,
                                     std::string_view keyword);
// The text of a board setting or of the date and time: "SYSTEMNAME",
// "TODAYSSHORTDATE", "TIMENOW", "PAGEFROM", ...
std::optional<std::string> SystemField(const Plugin &plugin,
                                       std::string_view keyword);

// The same texts stored into `info`, which keeps what it held for an
// unknown keyword.  The C forms write into the caller's buffer, which must
// hold the field: at most 183 bytes for a user field ("NAME": three parts
// of up to 60 characters and two blanks) and 201 for a board setting
// ("CREDITCARD"); they store nothing when memory runs out.
void UserField(const Plugin &plugin, const char *keyword, char *info) noexcept;
void UserField(const Plugin &plugin, std::string_view keyword,
               std::string &info);
void SystemField(const Plugin &plugin, const char *keyword,
                 char *info) noexcept;
void SystemField(const Plugin &plugin, std::string_view keyword,
                 std::string &info);

// ---- Setter ------------------------------------------------------------
// Stores `info` into a writable field of the caller ("FIRST", "BALANCE",
// ...); a number field takes the text's leading decimal number, cut to the
// field's width.
void SetUserField(const Plugin &plugin, const char *keyword,
                  const char *info) noexcept;

// ---- The keywords ------------------------------------------------------
// What a keyword names, for the lists the kit installs and for tools that
// fill a field by its keyword.
enum class FieldKind : std::uint8_t {
  Text,              // at most `limit` characters
  Number,            // an unsigned number of `limit` bits
  NumberOrUnlimited, // as Number; 0 reads as "Unlimited"
  Date,              // a host date value, read as month/day/year
  TimeOfDay,         // minutes since midnight (`limit` bits), read as H:MM
  FullName,          // FIRST, MIDDLE and LAST, each of `limit` characters
  ClockDate,         // the clock's date as month/day/year
  ClockText,         // the clock as the host writes it, `limit` characters
};

struct FieldKeyword {
  std::string_view keyword;
  FieldKind kind;
  std::uint16_t limit; // characters for texts, bits for numbers
};

// The keywords of UserField, SystemField and SetUserField, in the order
// they are tried.
std::span<const FieldKeyword> UserKeywords() noexcept;
std::span<const FieldKeyword> SystemKeywords() noexcept;
std::span<const FieldKeyword> WritableKeywords() noexcept;

// ---- Splitter ----------------------------------------------------------
// Field `number` (from 1) of a comma-separated line whose fields may be
// double-quoted.  `field` must hold strlen(line) + 1 bytes.  An empty line
// leaves `field` untouched.
void SplitField(const char *line, char *field, std::int16_t number) noexcept;
// The same, into a string that keeps what it held when nothing is stored.
void SplitField(std::string_view line, std::string &field, std::int16_t number);

} // namespace fields
