// Fuzzes the decimal reader against two references: a plain 64-bit
// reading of the same rules, and the C library's strtoll wherever that
// does not overflow.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "callcounter/fields/number_text.h"

namespace {

std::uint32_t Reference(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() &&
         (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at++] == '-';
  }
  std::uint64_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = (value * 10 + static_cast<std::uint64_t>(text[at++] - '0')) &
            0xFFFFFFFFu;
  }
  if (negative) {
    value = (std::uint64_t{1} << 32) - value;
  }
  return static_cast<std::uint32_t>(value & 0xFFFFFFFFu);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::uint32_t value = fields::ReadDecimal(text);
  if (value != Reference(text)) {
    std::abort();
  }

  // strtoll reads up to the first NUL, with the same white space in the C
  // locale; where it neither overflows nor finds nothing, it must agree.
  const std::string c_text(text.substr(0, text.find('\0')));
  errno = 0;
  const long long wide = std::strtoll(c_text.c_str(), nullptr, 10);
  if (errno != ERANGE &&
      static_cast<std::uint32_t>(static_cast<unsigned long long>(wide)) !=
          fields::ReadDecimal(c_text)) {
    std::abort();
  }

  // The writer reads back to the same value.
  if (fields::ReadDecimal(fields::SignedDecimalText(value)) != value) {
    std::abort();
  }
  return 0;
}
