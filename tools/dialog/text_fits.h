// How a control's text lies in its rectangle in a font, and whether it
// fits: the one rule of the picture, the report, the notes on texts too
// long and a session's expectations.
//
// A static text breaks at its width as the platform's static control
// draws it: after blanks and hyphens, each line keeping its blanks, a
// word longer than a line standing alone unbroken; tabs stop every eight
// average characters.  It fits when its lines are no wider and, stacked,
// no taller than its rectangle.
// A button's text is one line per line feed, centred; it fits when it
// leaves the button's edges (three pixels each side) clear and is no
// taller than the button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dialog/dialog_font.h"
#include "tools/dialog/dialog_layout.h"
#include "tools/dialog/dialog_units.h"

namespace dialog {

struct TextExtent {
  std::int32_t width = 0, height = 0; // of the text as laid out
  // As drawn, top to bottom (UTF-8): the first kMaxDrawnLines, more than
  // a screen holds.
  std::vector<std::string> lines;
  bool fits = true;
};

TextExtent FitText(const Control &control, const PixelRect &rect,
                   const TextMeasure &font);

inline constexpr std::size_t kMaxDrawnLines = 200;

// Pixels a button keeps clear on each side of its text.
inline constexpr std::int32_t kButtonTextInset = 3;

} // namespace dialog
