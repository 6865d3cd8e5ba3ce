// What a layout would look like drawn at given base units, in the shape of
// what the dialog manager reports: the report of a window that was drawn
// as text or as a picture only, its fits by the picture's estimate.
#pragma once

#include "tools/dialog/dialog_layout.h"
#include "tools/dialog/drawn_dialog.h"

namespace dialog {

DrawnDialog PlannedDialog(const DialogLayout &layout,
                          BaseUnits units = kUsualBaseUnits);

} // namespace dialog
