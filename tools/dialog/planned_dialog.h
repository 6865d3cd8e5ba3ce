// What a layout would look like drawn in a font, in the shape of what the
// dialog manager reports: the report of a window drawn as text or as a
// picture only.  Its rectangles mean what a real dialog's do: the window
// on the screen with its frame and caption (as the picture draws them),
// the client area within it, each control in the client area.
#pragma once

#include "standins/tarselw/stand_in_host.h"
#include "tools/dialog/dialog_font.h"
#include "tools/dialog/dialog_layout.h"
#include "tools/dialog/drawn_dialog.h"

namespace dialog {

DrawnDialog PlannedDialog(const DialogLayout &layout,
                          const TextMeasure &font = DialogFontMeasure());

// A module's window (its texts in UTF-8) laid out for the picture's
// screen and planned in the dialog font: whether each item's text fits,
// by the rule every output shares.
DrawnDialog PlannedWindow(const tarselw::Dialog &window);

} // namespace dialog
