// A layout's own placement, reported as a drawn dialog would be.
#include "tools/dialog/planned_dialog.h"

#include "tools/dialog/dialog_picture.h"
#include "tools/dialog/text_estimate.h"

namespace dialog {

DrawnDialog PlannedDialog(const DialogLayout &layout, BaseUnits units) {
  DrawnDialog drawn;
  drawn.title = layout.title;
  drawn.base_units = units;
  drawn.client = ToPixels(layout.window, units);
  drawn.window = drawn.client; // no frame without a window manager
  drawn.notes = layout.notes;
  for (const Control &c : layout.controls) {
    DrawnControl out;
    out.item = c.item;
    out.class_name = c.ClassName();
    out.text = c.text;
    out.style = c.style;
    out.id = c.id;
    out.units = c.rect;
    out.mapped = out.placed = ToPixels(c.rect, units);
    out.text_width = EstimatedWidth(c.text);
    out.text_height = c.text.empty() ? 0 : kLinePixels;
    out.fits = TextFitsByEstimate(c, out.placed);
    drawn.controls.push_back(std::move(out));
  }
  return drawn;
}

} // namespace dialog
