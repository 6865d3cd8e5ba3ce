// Fuzzes the field splitter with arbitrary lines and field numbers.
//
// Input: two bytes of field number (little-endian, signed), then the line.
// The C form writes into a heap buffer of exactly the line's length plus
// one byte, so any store beyond it is caught; it must leave a terminated
// text there, and the string form must agree with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "callcounter/marlek.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const auto field = static_cast<std::int16_t>(
      static_cast<std::uint16_t>(data[0] | (data[1] << 8)));
  const std::string_view bytes(reinterpret_cast<const char *>(data + 2),
                               size - 2);

  // The C form sees the text up to the first NUL, as a C caller's would.
  const std::string line(bytes.substr(0, bytes.find('\0')));
  const std::size_t capacity = line.size() + 1;
  auto temp = std::make_unique<char[]>(capacity);
  std::memset(temp.get(), 0x5A, capacity);
  Marlek::cqparse(line.c_str(), temp.get(), field);

  std::string text = "untouched";
  Marlek::cqparse(std::string_view(line), text, field);

  if (line.empty()) {
    // Nothing may be stored at all.
    for (std::size_t i = 0; i < capacity; ++i) {
      if (temp[i] != 0x5A) {
        std::abort();
      }
    }
    if (text != "untouched") {
      std::abort();
    }
  } else {
    const void *nul = std::memchr(temp.get(), '\0', capacity);
    if (nul == nullptr || text != std::string_view(temp.get())) {
      std::abort();
    }
  }

  // The string form on the whole input, embedded NULs and all.
  std::string whole;
  Marlek::cqparse(bytes, whole, field);
  if (whole.size() > bytes.size()) {
    std::abort();
  }
  return 0;
}
