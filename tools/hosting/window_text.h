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

#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"

namespace hosting {

// The window as lines of text, top to bottom, none with a line feed.
std::vector<std::string> WindowText(const tarselw::Dialog &dialog);

} // namespace hosting
