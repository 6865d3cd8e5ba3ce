// ventrik-host: plays the bulletin-board host for plug-in modules.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "tools/hosting/terminal_stream.h"
#include "tools/hosting/usage_words.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"
#include "tools/ventrik-host/help.h"

namespace {

using ventrik_host::ExitStatus;

std::string CommandNames(const std::vector<ventrik_host::Command> &commands) {
  std::string names;
  for (const auto &command : commands) {
    names += (names.empty() ? "" : ", ") + command.sub->get_name();
  }
  return names;
}

// The first word when it names no command (an option's value cannot come
// first: the program has no options of its own but --help).
const char *UnknownCommand(int argc, char **argv,
                           const std::vector<ventrik_host::Command> &commands) {
  if (argc < 2 || argv[1][0] == '-') {
    return nullptr;
  }
  for (const auto &command : commands) {
    if (command.sub->check_name(argv[1])) {
      return nullptr;
    }
  }
  return argv[1];
}

} // namespace

int main(int argc, char **argv) {
  // Whatever is printed, no byte of it drives the terminal.
  hosting::TerminalStream safe_out(std::cout);
  hosting::TerminalStream safe_err(std::cerr);

  CLI::App app{"ventrik-host: a stand-in bulletin-board host.  It loads a "
               "plug-in module and drives it through its entry points, "
               "playing the host's services itself."};
  // A path such as /work/Ventrik.dll is an argument on every system, not a
  // Windows-style option.
  app.allow_windows_style_options(false);
  app.require_subcommand(1);
  ventrik_host::UseProgramHelp(app);

  const std::vector<ventrik_host::Command> commands = {
      ventrik_host::AddCallCommand(app),
      ventrik_host::AddProbeCommand(app),
      ventrik_host::AddValidateCommand(app),
      ventrik_host::AddSessionCommand(app),
      ventrik_host::AddVersionCommand(app),
      ventrik_host::AddNewCommand(app),
      ventrik_host::AddCheckShareCommand(app),
  };
  app.footer("New here?  Try: ventrik-host call --help");
  ventrik_host::CloseHelpWithStatuses(app);
  if (const auto done = ventrik_host::HelpOrVersion(argc, argv, app)) {
    return *done;
  }

  if (const char *unknown = UnknownCommand(argc, argv, commands)) {
    std::cerr << "ventrik-host: \"" << unknown
              << "\" is no command; the commands are: "
              << CommandNames(commands)
              << ".\nRun ventrik-host --help for more.\n";
    return ToInt(ExitStatus::kBadUsage);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    // One status for bad usage, whatever the parser's own code.
    std::string command = "ventrik-host";
    for (const CLI::App *sub : app.get_subcommands()) {
      command += " " + sub->get_name();
    }
    if (dynamic_cast<const CLI::RequiredError *>(&e) != nullptr &&
        app.get_subcommands().empty()) {
      std::cerr << "ventrik-host: a command is required: "
                << CommandNames(commands)
                << ".\nRun ventrik-host --help for more.\n";
    } else {
      // The command is named already: its words are said from within it.
      const CLI::App &said_by =
          app.get_subcommands().empty() ? app : *app.get_subcommands().front();
      std::cerr << command << ": " << hosting::UsageWords(e, said_by, "command")
                << "\nRun " << command << " --help for more.\n";
    }
    return ToInt(ExitStatus::kBadUsage);
  }
  for (const auto &command : commands) {
    if (command.sub->parsed()) {
      return command.run();
    }
  }
  return ToInt(ExitStatus::kDone);
}
