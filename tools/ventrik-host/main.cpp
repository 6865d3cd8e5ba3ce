// ventrik-host: plays the bulletin-board host for plug-in modules.
#include <CLI/CLI.hpp>
#include <iostream>
#include <vector>

#include "tools/ventrik-host/command.h"

namespace {

constexpr int kBadUsage = 2;

} // namespace

int main(int argc, char **argv) {
  CLI::App app{"ventrik-host: a stand-in bulletin-board host.  It loads a "
               "plug-in module and drives it through its entry points, "
               "playing the host's services itself."};
  app.footer("New here?  Try: ventrik-host call --help\n\nEvery command "
             "exits with status 2 for a bad option or argument.");
  app.require_subcommand(1);

  const std::vector<ventrik_host::Command> commands = {
      ventrik_host::AddCallCommand(app),
      ventrik_host::AddProbeCommand(app),
      ventrik_host::AddValidateCommand(app),
      ventrik_host::AddSessionCommand(app),
      ventrik_host::AddVersionCommand(app),
  };

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    // One status for bad usage, whatever the parser's own code; --help is
    // no error.
    return app.exit(e) == 0 ? 0 : kBadUsage;
  }
  for (const auto &command : commands) {
    if (command.sub->parsed()) {
      return command.run();
    }
  }
  return 0;
}
