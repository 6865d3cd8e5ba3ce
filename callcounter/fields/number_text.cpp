// The one decimal reader and the one decimal writer (see number_text.h).
#include "callcounter/fields/number_text.h"

#include <string_view>

namespace {

bool IsSpace(char c) noexcept {
  return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

} // namespace

std::uint32_t fields::ReadDecimal(std::string_view text) noexcept {
  std::size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // Unsigned arithmetic wraps modulo 2^32 by definition: no overflow check
  // is wanted, however many digits follow.
  std::uint32_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
  }
  return negative ? 0u - value : value;
}

std::string fields::SignedDecimalText(std::uint32_t value) {
  // The conversion to a signed type keeps the bit pattern (two's
  // complement), so 4294967295 reads as -1.
  return std::to_string(static_cast<std::int32_t>(value));
}
