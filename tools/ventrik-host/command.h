// The host program's subcommands.  Each one adds itself to the command line
// and hands back what runs it once the line is parsed.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

namespace ventrik_host {

struct Command {
  CLI::App *sub = nullptr;
  std::function<int()> run; // the process exit status
};

// The module the program loads when none is named: Ventrik.so beside it.
std::string DefaultModulePath();

Command AddProbeCommand(CLI::App &app);
Command AddValidateCommand(CLI::App &app);
Command AddSessionCommand(CLI::App &app);
Command AddCallCommand(CLI::App &app);
Command AddVersionCommand(CLI::App &app);
Command AddNewCommand(CLI::App &app);
Command AddCheckShareCommand(CLI::App &app);

} // namespace ventrik_host
