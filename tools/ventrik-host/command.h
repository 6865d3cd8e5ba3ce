// The host program's commands.  Each one describes itself and its options
// as plain data (tools/hosting/option_list.h) and hands back what runs it
// once the line is read; command_line.cpp alone gives them to the
// command-line library, and the manual page and the shell completion are
// made of the same descriptions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/hosting/option_list.h"

namespace ventrik_host {

struct Command {
  std::string name;
  std::string summary; // the help's first paragraph
  std::string footer;  // after the options: notes, an example
  hosting::OptionList options;
  // Takes whatever follows, unread (a command this build lacks).
  bool takes_anything = false;
  std::function<int()> run; // the process exit status
};

// The module the program loads when none is named: Ventrik.so beside it.
std::string DefaultModulePath();

Command CallCommand();
Command ProbeCommand();
Command ValidateCommand();
Command SessionCommand();
Command VersionCommand();
Command NewCommand();
Command CheckShareCommand();
Command PrepareBoardCommand();

// Every command, in the order the help lists them.
std::vector<Command> Commands();

} // namespace ventrik_host
