/// @file
/// How a keyword of the field vocabulary names a field of the host's
/// service lists (host/ts_service_list.h): the field's name in capitals,
/// with "USER" in front for some of the caller's fields ("TotalCall" is
/// "USERTOTALCALL" to read and "TOTALCALL" to store, "Birth" is "BIRTH").
/// Tools that meet the host's records by field name (the stand-in host's
/// inputs, the getters of the keyword list) join the two with this one rule.
#pragma once

#include <cstddef>
#include <string_view>

namespace fields {

constexpr bool SameInCapitals(std::string_view keyword,
                              std::string_view field) noexcept {
  if (keyword.size() != field.size()) {
    return false;
  }
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    const char upper =
        c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (keyword[i] != upper) {
      return false;
    }
  }
  return true;
}

constexpr bool KeywordNamesField(std::string_view keyword,
                                 std::string_view field) noexcept {
  return SameInCapitals(keyword, field) ||
         (keyword.starts_with("USER") &&
          SameInCapitals(keyword.substr(4), field));
}

} // namespace fields
