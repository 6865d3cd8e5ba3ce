// A picture of a dialog layout as the platform draws it, in SVG: the
// window's frame and caption, and in its client area every control at
// its pixel rectangle (dialog units mapped with `units`), texts in the
// dialog font's stead, buttons raised (the default one with a dark
// border), frames sunken.  Each control's rectangle is outlined, so that
// an author sees where the items are; an outline is red where the text is
// too long for its item (by an estimate of the font) and orange where the
// item overlaps another it does not hold.
//
// Each control's rectangle is a <rect> of class "control" with the
// attributes data-item (the module's item, from 1), data-id, data-class
// and data-fits; its coordinates are in the client area, as the platform
// reports a control's place.
#pragma once

#include <string>

#include "tools/dialog/dialog_layout.h"
#include "tools/dialog/dialog_units.h"

namespace dialog {

std::string DialogPicture(const DialogLayout &layout,
                          BaseUnits units = kUsualBaseUnits);

// Whether a control's text fits its rectangle by the estimate.
bool TextFitsByEstimate(const Control &control, const PixelRect &rect);

} // namespace dialog
