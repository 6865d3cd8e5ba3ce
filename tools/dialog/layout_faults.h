// What keeps a dialog from looking as its module built it, by the rule the
// picture draws by: every change its layout had to make (an item outside
// the window or cut at its edge, an item without area, a window larger
// than the screen, more items or longer texts than are drawn), and every
// text that does not fit its item in the dialog font (text_fits.h).  The
// host program's notes, a session's `expect LINE window fits` and
// `--strict` judge windows by it.
#pragma once

#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"
#include "tools/dialog/drawn_dialog.h"

namespace dialog {

// The texts of a drawn dialog that do not fit their items, one note each.
std::vector<std::string> UnfitTexts(const DrawnDialog &drawn);

// Every fault of a module's window (its texts in UTF-8) laid out for the
// picture's screen: the layout's notes, then UnfitTexts.  Empty when it
// fits.
std::vector<std::string> LayoutFaults(const tarselw::Dialog &window);

} // namespace dialog
