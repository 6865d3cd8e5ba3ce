/// @file
/// What every reader and writer of a version resource agrees on, written
/// once: the fixed record's signature, and which string table the version
/// check reads.  Header only, so that the framework can use it on every
/// platform without the reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "version_resource/byte_reader.h"

namespace version_resource {

/// The first word of a fixed record (VS_FIXEDFILEINFO); a record without it
/// says nothing.
inline constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;

/// The key of the string table the version check reads: the first
/// language and code page pair of `translation` (the Translation value's
/// bytes) as eight lower-case hexadecimal digits, "040904e4".  Nothing when
/// the value is shorter than one pair.
inline std::optional<std::string>
FirstTranslationKey(bytes::Bytes translation) {
  const auto language = bytes::U16(translation, 0);
  const auto code_page = bytes::U16(translation, 2);
  if (!language || !code_page) {
    return std::nullopt;
  }
  const std::uint32_t pair = std::uint32_t{*language} << 16 | *code_page;
  std::string key(8, '0');
  for (int i = 7; i >= 0; --i) {
    key[static_cast<std::size_t>(i)] =
        "0123456789abcdef"[(pair >> (4 * (7 - i))) & 0xF];
  }
  return key;
}

} // namespace version_resource
