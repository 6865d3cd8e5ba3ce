// UTF-8 read one code point at a time.
#include "tools/dialog/utf8.h"

namespace dialog {

// Converts text between UTF-8, UTF-16 and code points. NextCodePoint is the one decoder: Utf16 and
// Utf32 call it until the position reaches the end, which works because each call moves on by at
// least one byte. The caller must keep the position below the text's size, since the lead byte is
// read unchecked.
char32_t NextCodePoint(std::string_view text, std::size_t &at) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) {
    return lead;
  }
  std::size_t length = 0;
  char32_t c = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  // The position is already past the lead byte, so this counts the bytes left and keeps the loop
  // below inside the text.
  if (text.size() - at < length) {
    return kReplacement;
  }
  for (std::size_t i = 0; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      return kReplacement;
    }
    c = c << 6 | (byte(at + i) & 0x3F);
  }
  // The least value refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return kReplacement;
  }
  // Only a whole sequence moves the position further; after a failure the next call starts at the
  // byte behind the lead, so E2 41 gives U+FFFD and then "A".
  at += length;
  return c;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t max) {
  if (text.size() <= max) {
    return text;
  }
  // With E2 82 AC and a limit of 2, text[2] is a continuation byte, so the end steps back to 0 and
  // the prefix is empty.
  std::size_t end = max;
  // Back over continuation bytes to the start of the cut sequence.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 &&
         max - end < 3) {
    --end;
  }
  if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    end = max; // not UTF-8 there: cut where asked
  }
  return text.substr(0, end);
}

std::u16string Utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCodePoint(text, at);
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::u32string Utf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    out.push_back(NextCodePoint(text, at));
  }
  return out;
}

std::string Utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      c = kReplacement;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

} // namespace dialog
