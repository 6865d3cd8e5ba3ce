// ventrik-host: plays the bulletin-board host for plug-in modules.
#include <CLI/CLI.hpp>
#include <iostream>
#include <vector>

#include "command.h"

// Sets up the command line, has CLI11 parse it and runs the subcommand that was given, whose
// return value becomes the exit status.
int main(int argc, char **argv) {
  CLI::App app{"ventrik-host: a stand-in bulletin-board host.  It loads a "
               "plug-in module and drives it through its entry points, "
               "playing the host's services itself."};
  app.footer("New here?  Try: ventrik-host call --help");
  app.require_subcommand(1);

  const std::vector<ventrik_host::Command> commands = {
      ventrik_host::AddCallCommand(app),
      ventrik_host::AddProbeCommand(app),
      ventrik_host::AddValidateCommand(app),
      ventrik_host::AddSessionCommand(app),
      ventrik_host::AddVersionCommand(app),
  };

  // On a help request or a parse error this macro returns from main with CLI11's exit code, so the
  // loop below runs after a successful parse only.
  CLI11_PARSE(app, argc, argv);
  for (const auto &command : commands) {
    if (command.sub->parsed()) {
      return command.run();
    }
  }
  return 0;
}
