// How wide a text is in the dialog font, estimated without the font: the
// advance widths of a common sans-serif face (in thousandths of the em),
// at the dialog font's em of 11 pixels.  The picture uses it to show texts
// too long for their items; the Windows build measures instead.
#pragma once

#include <cstdint>
#include <string_view>

namespace dialog {

inline constexpr std::int32_t kFontPixels = 11; // the em at 8 points
inline constexpr std::int32_t kLinePixels = 13; // one line of text

// The estimated width in pixels of one line of text.
std::int32_t EstimatedWidth(std::string_view line);

} // namespace dialog
