// The program's command line: the commands handed to the command-line
// library, the help in the program's own words (each option with what it
// takes and its range and default in plain words, each command's --help
// closed by the exit statuses that command can end with, `help
// [COMMAND]`, --version), the words for a bad line, and the command run.
#pragma once

#include <vector>

#include "tools/ventrik-host/command.h"

namespace ventrik_host {

// What the program's --help says first and last.
inline constexpr char kProgramSummary[] =
    "ventrik-host: a stand-in bulletin-board host.  It loads a plug-in "
    "module and drives it through its entry points, playing the host's "
    "services itself.";
inline constexpr char kProgramFooter[] =
    "New here?  Try: ventrik-host call --help";

// Reads the line, runs the command it names and answers its exit status.
int RunCommandLine(int argc, char **argv, std::vector<Command> &commands);

} // namespace ventrik_host
