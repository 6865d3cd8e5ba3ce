// A window's texts are UTF-8 from the moment they leave the board's code
// page; every output takes them from there.  A byte that does not begin a
// well-formed sequence stands for U+FFFD, one byte at a time, so that no
// outside text can make an output read past its end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dialog {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point that begins at `at`, and moves `at` past it.
char32_t NextCodePoint(std::string_view text, std::size_t &at);

// The longest prefix of `text` of at most `max` bytes that ends between
// code points.
std::string_view Utf8Prefix(std::string_view text, std::size_t max);

std::u16string Utf16(std::string_view text);
std::u32string Utf32(std::string_view text);
std::string Utf8(std::u32string_view text);

} // namespace dialog
