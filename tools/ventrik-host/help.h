// The program's help in its own words: each option with what it takes and
// its range and default in plain words, each command's --help closed by
// the exit statuses that command can end with, `help [COMMAND]`, and
// --version.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>

namespace ventrik_host {

// Before the commands are added: they take the program's help format.
void UseProgramHelp(CLI::App &app);
// After: every footer ends with the exit statuses its command can end with.
void CloseHelpWithStatuses(CLI::App &app);

// `ventrik-host --version`, `ventrik-host help [COMMAND]`: the status once
// handled; nothing when the arguments are neither.
std::optional<int> HelpOrVersion(int argc, char **argv, CLI::App &app);

} // namespace ventrik_host
