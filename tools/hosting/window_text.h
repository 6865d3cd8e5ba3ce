// Draws a dialog the module built as text for a terminal.
//
// Dialog units become character cells: about four units to a column and
// eight to a row, stretched where a text would not fit its item or would
// run into a frame, so that every text shows whole and nothing overlaps
// that did not overlap in the dialog.  The window is a box with the title
// in its top edge; frames (TsItemBorShade) are boxes, buttons read
// "[ Text ]", static texts sit at their place, left, centred or right as
// their style says.  Texts are made safe for the terminal (terminal_text.h)
// and measured in the columns it shows them in.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/tarselw/stand_in_host.h"

namespace hosting {

// The window as lines of text, top to bottom, none with a line feed.
std::vector<std::string> WindowText(const tarselw::Dialog &dialog);

// How a board's bytes (its code page) read as UTF-8 text; a host that has
// none takes them as they are.
using BoardText = std::function<std::string(std::string_view)>;

// `dialog` with its title and texts as `shown` reads them (unchanged when
// `shown` is empty): what WindowText then measures and draws.
tarselw::Dialog ShownDialog(tarselw::Dialog dialog, const BoardText &shown);

} // namespace hosting
