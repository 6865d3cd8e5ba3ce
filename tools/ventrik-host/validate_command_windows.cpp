// The "validate" subcommand where the validator is not built: its checks
// run in POSIX child processes (fork, guard pages, the C library's heap
// figures), so a Windows build of the program only says so.
#include <iostream>

#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"

namespace ventrik_host {

Command AddValidateCommand(CLI::App &app) {
  CLI::App *sub = app.add_subcommand(
      "validate", "Not in this build: the validator runs on Linux only.");
  sub->allow_extras();
  return {sub, [] {
            std::cerr << "ventrik-host: validate is not available in this "
                         "build; run it from a Linux build.\n";
            return ToInt(ExitStatus::kBadUsage);
          }};
}

} // namespace ventrik_host
