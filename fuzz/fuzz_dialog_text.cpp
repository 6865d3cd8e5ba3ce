// Fuzzes a module's window texts through every output made of a layout:
// the picture, the planned report, the dialog template and the one rule of
// how a text lies in its control, in the dialog font where it is installed.
//
// The picture must be well-formed UTF-8 whatever bytes the texts hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/dialog/dialog_layout.h"
#include "tools/dialog/dialog_picture.h"
#include "tools/dialog/dialog_template.h"
#include "tools/dialog/planned_dialog.h"
#include "tools/dialog/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::uint16_t width = static_cast<std::uint16_t>(data[0] | data[1] << 8);
  const std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
  tarselw::Dialog window{text, 10, 10, 200, 100, {}};
  window.items.push_back(
      {"TsItemStatic", 0xFFFF, 5, 5, width, 30, 0x50000000, text});
  window.items.push_back(
      {"TsItemButton", 1, 5, 40, width, 15, 0x50010001, text});
  const dialog::DialogLayout layout =
      dialog::LayOut(window, dialog::PictureLimits());
  const std::string svg = dialog::DialogPicture(layout);
  for (std::size_t at = 0; at < svg.size();) {
    const std::size_t start = at;
    if (dialog::NextCodePoint(svg, at) == dialog::kReplacement &&
        svg.compare(start, 3, "\xEF\xBF\xBD") != 0) {
      std::abort(); // a byte that is not UTF-8 reached the picture
    }
  }
  (void)dialog::PlannedDialog(layout);
  (void)dialog::DialogTemplate(layout);
  return 0;
}
