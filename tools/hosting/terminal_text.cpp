// Outside text made safe to print on a terminal, and its display width.
#include "tools/hosting/terminal_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace hosting {
namespace {

struct Decoded {
  char32_t character;
  std::size_t length;
};

// One well-formed UTF-8 character at the start of `text`: no overlong
// forms, no surrogates, nothing above U+10FFFF, no cut sequence.
std::optional<Decoded> DecodeUtf8(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return Decoded{lead, 1};
  }
  std::size_t length = 0;
  char32_t character = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, character = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, character = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, character = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return std::nullopt;
    }
    character = (character << 6) | (byte(i) & 0x3F);
  }
  if (character < least || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return std::nullopt;
  }
  return Decoded{character, length};
}

// Characters that reorder what follows them on the line: a name holding
// one could make the line read other than it is.
bool IsBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendEscape(std::string &out, const char *format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

} // namespace

std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto decoded = DecodeUtf8(text);
    if (!decoded) {
      AppendEscape(out, "\\x%02x", static_cast<unsigned char>(text[0]));
      text.remove_prefix(1);
      continue;
    }
    if (CharacterWidth(decoded->character) < 0 ||
        IsBidiControl(decoded->character)) {
      if (decoded->character < 0x80) {
        AppendEscape(out, "\\x%02x", static_cast<unsigned>(decoded->character));
      } else {
        AppendEscape(out, "\\u{%04x}",
                     static_cast<unsigned>(decoded->character));
      }
    } else {
      out.append(text.substr(0, decoded->length));
    }
    text.remove_prefix(decoded->length);
  }
  return out;
}

std::size_t DisplayWidth(std::string_view text) {
  const std::string safe = TerminalText(text);
  std::string_view rest = safe;
  std::size_t width = 0;
  while (!rest.empty()) {
    // Safe text is well-formed and every character in it has a width.
    const auto decoded = DecodeUtf8(rest);
    const std::size_t length = decoded ? decoded->length : 1;
    const int columns = decoded ? CharacterWidth(decoded->character) : 1;
    width += static_cast<std::size_t>(columns > 0 ? columns : 0);
    rest.remove_prefix(length);
  }
  return width;
}

} // namespace hosting
