// A picture of a dialog layout as the platform draws it, in SVG: the
// window's frame and its caption (active, as a modal dialog comes up),
// the close box, and in its client area every control at its pixel
// rectangle (dialog units mapped with the dialog font's base units),
// texts laid out in the dialog font's metrics (dialog_font.h) and cut at
// their control's edges as the platform cuts them, buttons raised (the
// default one with a dark border), frames sunken.  Each control's
// rectangle is outlined, so that an author sees where the items are; an
// outline is red where the text does not fit its item (text_fits.h) and
// orange where the item overlaps another it does not hold.
//
// Each control's rectangle is a <rect> of class "control" with the
// attributes data-item (the module's item, from 1), data-id, data-class,
// data-fits and data-text-size (its text's width and height as laid
// out); its coordinates are in the client area, as the platform reports a
// control's place.  The root names the font measured (data-font) and the
// base units (data-base-units).
#pragma once

#include <string>

#include "tools/dialog/dialog_font.h"
#include "tools/dialog/dialog_layout.h"

namespace dialog {

// The frame around the client area, as the platform draws a dialog's.
struct WindowFrame {
  std::int32_t border = 0;  // each side, and below
  std::int32_t caption = 0; // the caption bar, above the client area
};
inline constexpr WindowFrame kDialogFrame{3, 19};

std::string DialogPicture(const DialogLayout &layout,
                          const TextMeasure &font = DialogFontMeasure());

} // namespace dialog
