// The program's manual page (roff, section 1) and its bash completion,
// made of the commands' own descriptions, the ones --help prints, so that
// neither can say another option than the program takes.
#pragma once

#include <string>
#include <vector>

#include "tools/ventrik-host/command.h"

namespace ventrik_host {

std::string ManualPage(const std::vector<Command> &commands);
std::string BashCompletion(const std::vector<Command> &commands);

} // namespace ventrik_host
