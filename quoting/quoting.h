// Outside text in a message: at most a bounded prefix of it, so that a
// message stays short whatever it quotes, and numbers and bytes in hex.
// Nothing here makes a text safe for a terminal (tools/hosting's
// TerminalText does that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace quoting {

// How much of an outside text a message shows by default.
inline constexpr std::size_t kShown = 40;

// At most the first `most` bytes of `text`, never ending inside a UTF-8
// character, and "..." when there were more.
inline std::string Prefix(std::string_view text, std::size_t most = kShown) {
  if (text.size() <= most) {
    return std::string(text);
  }
  std::size_t end = most;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return std::string(text.substr(0, end)) + "...";
}

// The prefix in double quotes: "Ann", "aaaa...".
inline std::string QuotedPrefix(std::string_view text,
                                std::size_t most = kShown) {
  return "\"" + Prefix(text, most) + "\"";
}

// 0x0000002a: `digits` hex digits at least, lower case.
inline std::string Hex(std::uint32_t value, int digits = 8) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

// Bytes as two hex digits each: "48690a".
inline std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

} // namespace quoting
