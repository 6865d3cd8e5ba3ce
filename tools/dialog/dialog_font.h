// The host's dialog font: the face the platform's dialogs of the host's
// time were drawn in, 8 points, and how to measure text in it
// (docs/dialog-font.md says why this one).
//
// Every size that matters is measured with this font's own metrics: the
// picture, the report's `fits`, the notes on texts too long and a
// session's expectations.  Off Windows the font is read from its file
// with FreeType (found through fontconfig, in Wine's font folder too);
// on Windows the system measures it.  Where this machine has no such
// font, an estimate of a common sans-serif face stands in, and
// `DialogFontProblem` says so: no answer measured that way is the
// dialog's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "result/result.h"
#include "tools/dialog/dialog_units.h"

namespace dialog {

inline constexpr char kDialogFontFace[] = "MS Sans Serif";
inline constexpr char16_t kDialogFontFaceWide[] = u"MS Sans Serif";
inline constexpr std::uint16_t kDialogFontPoints = 8;
// Its em at 96 dots per inch: 8 points of 1/72 inch, rounded.
inline constexpr std::int32_t kDialogFontPixels = 11;

class TextMeasure {
public:
  virtual ~TextMeasure() = default;
  // The advance width in pixels of one line of text, as the system's
  // text-extent call answers it (no kerning).
  virtual std::int32_t Width(std::u32string_view line) const = 0;
  // One line's height: the font's ascent and descent.
  virtual std::int32_t LineHeight() const = 0;
  // A line's baseline below its top.
  virtual std::int32_t Ascent() const = 0;
  // The font's average character width (tab stops are eight of them).
  virtual std::int32_t AverageWidth() const = 0;
  // The family measured, as the font names itself.
  virtual std::string Family() const = 0;

  // The dialog's base units in this font, as the dialog manager takes
  // them: the average width of the 52 Latin letters, and the line height.
  BaseUnits Units() const;
};

// The dialog font as this machine has it, found and read once (the
// estimate when it has none).
const TextMeasure &DialogFontMeasure();
// Why the dialog font could not be read; empty when it was.
std::string DialogFontProblem();

// Widths estimated from a common sans-serif face's advances, for a
// machine without the dialog font.
const TextMeasure &EstimatedMeasure();

#if !defined(_WIN32)
// A font file's bytes read with FreeType at `em_pixels` (the face of a
// file that holds several: the first).  A face of bitmaps only is
// measured at its strike nearest to that em.
result::Result<std::unique_ptr<TextMeasure>>
FontFileMeasure(std::string bytes, std::int32_t em_pixels);
#endif

} // namespace dialog
