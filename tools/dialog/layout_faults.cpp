// A dialog's faults: its layout's notes and the texts too long for their
// items, as the picture shows them.
#include "tools/dialog/layout_faults.h"

#include "tools/dialog/planned_dialog.h"
#include "tools/dialog/utf8.h"

namespace dialog {

std::vector<std::string> UnfitTexts(const DrawnDialog &drawn) {
  std::vector<std::string> notes;
  for (const DrawnControl &c : drawn.controls) {
    if (c.fits) {
      continue;
    }
    constexpr std::size_t kShown = 24;
    const std::string text(Utf8Prefix(c.text, kShown));
    notes.push_back("item " + std::to_string(c.item + 1) + " (\"" + text +
                    (c.text.size() > kShown ? "...\"" : "\"") +
                    "): its text is " + std::to_string(c.text_width) + " x " +
                    std::to_string(c.text_height) + " pixels in " + drawn.font +
                    ", the item " + std::to_string(c.placed.Width()) + " x " +
                    std::to_string(c.placed.Height()) + ": it does not fit");
  }
  return notes;
}

std::vector<std::string> LayoutFaults(const tarselw::Dialog &window) {
  const DrawnDialog drawn = PlannedWindow(window);
  std::vector<std::string> faults = drawn.notes;
  for (std::string &unfit : UnfitTexts(drawn)) {
    faults.push_back(std::move(unfit));
  }
  return faults;
}

} // namespace dialog
