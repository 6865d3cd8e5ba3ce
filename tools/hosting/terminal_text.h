// Outside text made safe to print on a terminal, and measured as the
// terminal shows it.
//
// Names, records, module strings, paths and script lines come from outside
// and may hold bytes that drive a terminal (ESC and OSC sequences, C0 and
// C1 controls, DEL) or are no UTF-8 at all.  TerminalText keeps printable
// UTF-8 as it is and shows everything else visibly: a byte that is no
// part of a well-formed UTF-8 character as \xNN, a control character or
// one that has no width on a terminal or reorders the line (a
// bidirectional control) as \u{NNNN}.  What it returns holds
// no control and no malformed byte, and passing it through again changes
// nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hosting {

std::string TerminalText(std::string_view text);

// The columns `text` takes on a terminal once made safe: wide (East Asian)
// characters take two, combining ones none.
std::size_t DisplayWidth(std::string_view text);

// The columns one character takes: 0, 1 or 2, or -1 for one that a
// terminal does not print (a control, an unassigned code point).
int CharacterWidth(char32_t character);

} // namespace hosting
