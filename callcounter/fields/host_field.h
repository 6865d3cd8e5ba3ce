// The host side of the keyword tables: the one shape of their rows, how a
// row names the host service that answers or stores it, and the one check
// that every row calls the kind of service its kind of field needs.
//
// A row's service column is a HostService made by ServiceOf from a
// slot-bound member of Plugin (the lists of field_keywords.h name them),
// so the tables name the same services the host exports, and the compiler
// checks each row's width against the service's own result or value type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "callcounter/fields/field_keywords.h"
#include "framework/plugin.h"

namespace fields::host_field {

// A text getter (dst, limit): writes at most `limit` characters and a NUL.
using TextGetter = void (Plugin::*)(char *, std::uint16_t) const noexcept;
// A number getter of any width, widened without sign.
using NumberGetter = std::uint32_t (*)(const Plugin &) noexcept;
// A date-text service (value, dst, limit).
using DateTextService = void (Plugin::*)(std::uint32_t, char *,
                                         std::uint16_t) const noexcept;
using TextSetter = void (Plugin::*)(const char *) const noexcept;
// A number setter of any width, given the 32-bit value; a narrower field
// keeps its low bits.
using NumberSetter = void (*)(const Plugin &, std::uint32_t) noexcept;

// Which of the members below a column fills.
enum class ServiceKind {
  None,
  TextGetter,
  NumberGetter,
  DateText,
  TextSetter,
  NumberSetter
};

struct HostService {
  ServiceKind kind = ServiceKind::None;
  TextGetter text = nullptr;
  NumberGetter number = nullptr;
  DateTextService date_text = nullptr;
  TextSetter set_text = nullptr;
  NumberSetter set_number = nullptr;
  unsigned bits = 0; // width of what `number` reads or `set_number` stores
};

// One row of a keyword table, expanded from a list of field_keywords.h.
struct Row {
  std::string_view keyword;
  HostService service;
  std::uint16_t limit_or_width; // a text's limit, or the service's bits
  FieldKind kind;
};

template <auto Getter> std::uint32_t Widened(const Plugin &plugin) noexcept {
  return (plugin.*Getter)();
}

template <class> struct SetterValue;
template <class T> struct SetterValue<void (Plugin::*)(T) const noexcept> {
  using type = T;
};

template <auto Setter>
void Narrowed(const Plugin &plugin, std::uint32_t value) noexcept {
  using Value = typename SetterValue<decltype(Setter)>::type;
  (plugin.*Setter)(static_cast<Value>(value));
}

// The service column of a row, told by the member's own type: a text
// getter, a date-text service, a text setter, a number getter or setter
// (at the width of its result or value), or nullptr for a row whose kind
// needs no service of its own.
template <auto Member> consteval HostService ServiceOf() {
  using Type = decltype(Member);
  if constexpr (std::is_same_v<Type, std::nullptr_t>) {
    return {};
  } else if constexpr (std::is_same_v<Type, TextGetter>) {
    return {.kind = ServiceKind::TextGetter, .text = Member};
  } else if constexpr (std::is_same_v<Type, DateTextService>) {
    return {.kind = ServiceKind::DateText, .date_text = Member};
  } else if constexpr (std::is_same_v<Type, TextSetter>) {
    return {.kind = ServiceKind::TextSetter, .set_text = Member};
  } else if constexpr (requires { typename SetterValue<Type>::type; }) {
    return {.kind = ServiceKind::NumberSetter,
            .set_number = &Narrowed<Member>,
            .bits = 8 * sizeof(typename SetterValue<Type>::type)};
  } else {
    return {.kind = ServiceKind::NumberGetter,
            .number = &Widened<Member>,
            .bits = 8 * sizeof((std::declval<const Plugin &>().*Member)())};
  }
}

// A row of a table, from a row of its list.
#define FIELDS_HOST_ROW(keyword, service, limit, kind)                         \
  fields::host_field::Row{#keyword, fields::host_field::ServiceOf<service>(),  \
                          limit, fields::FieldKind::kind},

// What a row of some kind must name: the kind of service, and whether the
// row's width must be the service's own.
struct Needs {
  ServiceKind kind;
  bool width = false;
};

// Every row of `table` names the kind of service its kind needs
// (`needs(kind)`), at the width the service really has.
template <std::size_t N, class NeedsOf>
constexpr bool RowsAreConsistent(const Row (&table)[N], NeedsOf needs) {
  for (const Row &row : table) {
    const Needs need = needs(row.kind);
    if (row.service.kind != need.kind ||
        (need.width && row.service.bits != row.limit_or_width)) {
      return false;
    }
  }
  return true;
}

// What `getter` leaves in a buffer of limit + 1 bytes.
std::string ReadText(const Plugin &plugin, TextGetter getter,
                     std::uint16_t limit);
// What the date-text service writes for `value` with `limit`.
std::string ReadDateText(const Plugin &plugin, DateTextService service,
                         std::uint32_t value, std::uint16_t limit);
// A host date value as month/day/year, decoded by the host; each number
// in decimal without leading zeros, e.g. "7/4/1996".
std::string MonthDayYear(std::uint32_t date);

// Copies the text `lookup()` answers into `info`, NUL and all.  No answer,
// or no memory for one, leaves `info` as it was.
template <class Lookup> void CopyAnswer(Lookup lookup, char *info) noexcept {
  try {
    if (const std::optional<std::string> text = lookup()) {
      std::memcpy(info, text->c_str(), text->size() + 1);
    }
  } catch (...) {
    // Out of memory: `info` stays as it was.
  }
}

// The same for a std::string, which may throw.
template <class Lookup> void CopyAnswer(Lookup lookup, std::string &info) {
  if (std::optional<std::string> text = lookup()) {
    info = std::move(*text);
  }
}

// The first row of `table` whose keyword is exactly `keyword`, or null.
template <std::size_t N>
constexpr const Row *FindRow(const Row (&table)[N],
                             std::string_view keyword) noexcept {
  for (const Row &row : table) {
    if (row.keyword == keyword) {
      return &row;
    }
  }
  return nullptr;
}

} // namespace fields::host_field
