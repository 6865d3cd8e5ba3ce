// Fuzzes the text made safe for a terminal with arbitrary bytes.
//
// What comes out must be well-formed UTF-8 holding no C0 or C1 control and
// no DEL, must come out unchanged when passed through again, and must be
// measured without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/hosting/terminal_text.h"

namespace {

// Aborts unless `text` is well-formed UTF-8 without control characters.
void CheckSafe(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x20 || lead == 0x7F) {
      std::abort();
    }
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
      std::abort();
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        std::abort();
      }
    }
    // U+0080 to U+009F: C2 80 to C2 9F.
    if (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      std::abort();
    }
    i += length;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char *>(data), size);
  const std::string safe = hosting::TerminalText(input);
  CheckSafe(safe);
  if (hosting::TerminalText(safe) != safe) {
    std::abort();
  }
  // Every escape is at most ten columns for a byte of input.
  if (hosting::DisplayWidth(input) > 10 * size) {
    std::abort();
  }
  return 0;
}
