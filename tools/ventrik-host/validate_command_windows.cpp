// The "validate" subcommand where the validator is not built: its checks
// run in POSIX child processes (fork, guard pages, the C library's heap
// figures), so a Windows build of the program only says so.
#include <iostream>

#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"

namespace ventrik_host {

Command ValidateCommand() {
  Command command;
  command.name = "validate";
  command.summary = "Not in this build: the validator runs on Linux only.";
  command.takes_anything = true;
  command.run = [] {
    std::cerr << "ventrik-host: validate is not available in this build; "
                 "run it from a Linux build.\n";
    return ToInt(ExitStatus::kBadUsage);
  };
  return command;
}

} // namespace ventrik_host
