// How a command says what went wrong: one line on standard error, naming
// the command, with every outside text in it made safe for a terminal.
#pragma once

#include <iostream>
#include <string>

#include "tools/hosting/terminal_text.h"
#include "tools/ventrik-host/exit_status.h"

namespace ventrik_host {

inline int Fail(ExitStatus status, const std::string &command,
                const std::string &message) {
  std::cerr << "ventrik-host " << command << ": "
            << hosting::TerminalText(message) << '\n';
  return ToInt(status);
}

} // namespace ventrik_host
