// A layout's own placement, reported as a drawn dialog would be.
#include "tools/dialog/planned_dialog.h"

#include "tools/dialog/dialog_picture.h"
#include "tools/dialog/text_fits.h"

namespace dialog {

// Turns a layout into the report of a drawn dialog by arithmetic alone: the font's base units
// scale the window and its controls to pixels, and FitText then judges each text against its
// control's pixel rectangle.
DrawnDialog PlannedDialog(const DialogLayout &layout, const TextMeasure &font) {
  DrawnDialog drawn;
  const BaseUnits units = font.Units();
  drawn.title = layout.title;
  drawn.base_units = units;
  drawn.font = font.Family();
  // The client area at the window's place, the frame around it.
  const PixelRect place = ToPixels(layout.window, units);
  drawn.client = place;
  // The layout's rectangle is the client area, so the frame grows outwards, and the top edge also
  // makes room for the caption.
  drawn.window = {place.left - kDialogFrame.border,
                  place.top - kDialogFrame.border - kDialogFrame.caption,
                  place.right + kDialogFrame.border,
                  place.bottom + kDialogFrame.border};
  drawn.notes = layout.notes;
  for (const Control &c : layout.controls) {
    DrawnControl out;
    out.item = c.item;
    out.class_name = c.ClassName();
    out.text = c.text;
    out.style = c.style;
    out.id = c.id;
    out.units = c.rect;
    // Nothing moves a control here, so its mapped and placed rectangles are the same.
    out.mapped = out.placed = ToPixels(c.rect, units);
    const TextExtent extent = FitText(c, out.placed, font);
    out.text_width = extent.width;
    out.text_height = extent.height;
    out.fits = extent.fits;
    drawn.controls.push_back(std::move(out));
  }
  return drawn;
}

DrawnDialog PlannedWindow(const tarselw::Dialog &window) {
  return PlannedDialog(LayOut(window, PictureLimits()));
}

} // namespace dialog
