// The board's code page at the host program's edges: --codepage, the
// callers' and the board's texts converted into it before they reach the
// module, and what the module says read from it for the terminal.
#pragma once

#include <string>

#include "standins/tarselw/stand_in_host.h"
#include "tools/codepage/code_page.h"
#include "tools/hosting/option_list.h"
#include "tools/hosting/session_script.h"
#include "tools/hosting/window_text.h"

namespace ventrik_host {

// Adds --codepage NAME, which sets `page` (the platform's default until
// then).
void AddCodePageOption(hosting::OptionList &list, codepage::CodePage &page);

// Every text of `caller` (UTF-8; from the command line when
// `from_arguments`, which on Windows come in the ANSI code page) in
// `page`; "" or what cannot be converted.
std::string ToBoard(const codepage::CodePage &page, tarselw::UserRecord &caller,
                    bool from_arguments);
// The same for the board's texts, which come from the command line.
std::string ToBoard(const codepage::CodePage &page,
                    tarselw::BoardSettings &board);
// A session event's texts: its caller, the fields a `set` gives and what
// an expectation compares with the module's texts.
std::string ToBoard(const codepage::CodePage &page,
                    hosting::SessionEvent &event, bool from_arguments);

// The module's bytes as `page` reads them.
hosting::BoardText Shown(const codepage::CodePage &page);

} // namespace ventrik_host
