// The host side of the keyword tables: how a table row names the host
// service that answers it, and how the answer is read.
//
// A row's service column is a HostGetter made by one of the templates
// below from a slot-bound member of Plugin, so the tables name the same
// services the host exports, and the compiler checks each row's width
// against the service's own result type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/plugin.h"

namespace host_field {

// A text getter (dst, limit): writes at most `limit` characters and a NUL.
using TextGetter = void (Plugin::*)(char *, std::uint16_t) const noexcept;
// A number getter of any width, widened without sign.
using NumberGetter = std::uint32_t (*)(const Plugin &) noexcept;
// A date-text service (value, dst, limit).
using DateTextService = void (Plugin::*)(std::uint32_t, char *,
                                         std::uint16_t) const noexcept;

// Which of the members below a column fills.
enum class GetterKind { None, Text, Number, DateText };

struct HostGetter {
  GetterKind kind = GetterKind::None;
  TextGetter text = nullptr;
  NumberGetter number = nullptr;
  unsigned bits = 0; // width of what `number` reads
  DateTextService date_text = nullptr;
};

template <auto Getter> std::uint32_t Widened(const Plugin &plugin) noexcept {
  return (plugin.*Getter)();
}

template <auto Getter>
inline constexpr unsigned
    kResultBits = 8 * sizeof((std::declval<const Plugin &>().*Getter)());

// The service columns.
template <auto Getter>
inline constexpr HostGetter Text{.kind = GetterKind::Text, .text = Getter};
template <auto Getter>
inline constexpr HostGetter Number{.kind = GetterKind::Number,
                                   .number = &Widened<Getter>,
                                   .bits = kResultBits<Getter>};
template <auto Service>
inline constexpr HostGetter DateText{.kind = GetterKind::DateText,
                                     .date_text = Service};
// The current date and time, which needs no slot.
std::uint32_t ClockNow(const Plugin &plugin) noexcept;
inline constexpr HostGetter Clock{
    .kind = GetterKind::Number, .number = &ClockNow, .bits = 32};

// What `getter` leaves in a buffer of limit + 1 bytes.
std::string ReadText(const Plugin &plugin, TextGetter getter,
                     std::uint16_t limit);
// What the date-text service writes for `value` with `limit`.
std::string ReadDateText(const Plugin &plugin, DateTextService service,
                         std::uint32_t value, std::uint16_t limit);
// A host date value as month/day/year, decoded by the host; each number
// in decimal without leading zeros, e.g. "7/4/1996".
std::string MonthDayYear(std::uint32_t date);

// The first row of `table` whose keyword is exactly `keyword`, or null.
template <class Row, std::size_t N>
constexpr const Row *FindRow(const Row (&table)[N],
                             std::string_view keyword) noexcept {
  for (const Row &row : table) {
    if (row.keyword == keyword) {
      return &row;
    }
  }
  return nullptr;
}

} // namespace host_field
