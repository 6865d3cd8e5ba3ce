// Numbers as the call counter and the field vocabulary read and write
// them: one reader for every text that becomes a number, one writer for
// every number that becomes text, so a count read back from the record
// file and a user field set by keyword follow the same rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fields {

// The leading decimal integer of `text`: white space (" \t\n\v\f\r") is
// skipped, then one optional "+" or "-" directly followed by the digits,
// which run to the first other character.  The digits wrap modulo 2^32
// without complaint, and "-" negates in two's complement.  No digits
// gives 0.  The result is the 32-bit pattern; callers cast it to the
// width or signedness they store.
std::uint32_t ReadDecimal(std::string_view text) noexcept;

// `value` read as a signed 32-bit number, in decimal: no leading zeros, a
// leading "-" when negative.  A 16- or 8-bit value passed here is widened
// without sign first, so it never shows a minus sign.
std::string SignedDecimalText(std::uint32_t value);

} // namespace fields
