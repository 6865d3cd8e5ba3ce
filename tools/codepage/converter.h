// The platform's converters behind CodePage (converter_posix.cpp,
// converter_windows.cpp), for code pages named by their number.
#pragma once

#include <string>
#include <string_view>

namespace codepage {

// At most the first 80 bytes of `text`, and "..." when there were more:
// an error quotes no more.
std::string Bounded(std::string_view text);

namespace platform {

// Whether this platform converts the code page `number`.
bool Supported(const std::string &number);
// The default code page's name: "UTF-8" or a number.
std::string DefaultName();
// UTF-8 `text` into the code page; false when some character has no place
// there or `text` is no UTF-8.
bool FromUtf8(const std::string &number, std::string_view text,
              std::string &out);
// The code page's bytes as UTF-8; a byte it does not define is kept.
std::string ToUtf8(const std::string &number, std::string_view bytes);

} // namespace platform
} // namespace codepage
