// The program's commands, in the order the help lists them.
#include "tools/ventrik-host/command.h"

namespace ventrik_host {

std::vector<Command> Commands() {
  std::vector<Command> commands;
  commands.push_back(CallCommand());
  commands.push_back(ProbeCommand());
  commands.push_back(ValidateCommand());
  commands.push_back(SessionCommand());
  commands.push_back(VersionCommand());
  commands.push_back(NewCommand());
  commands.push_back(CheckShareCommand());
  commands.push_back(PrepareBoardCommand());
  return commands;
}

} // namespace ventrik_host
