// The one file that gives the commands to the command-line library.
#include "tools/ventrik-host/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

#include "quoting/quoting.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/option_rows.h"
#include "tools/ventrik-host/usage_words.h"

namespace ventrik_host {
namespace {

// The library names a value by its type and adds its checks and default;
// the rows say their value's placeholder and put the range and the
// default in the description themselves.
class ProgramHelp : public CLI::Formatter {
public:
  std::string make_option_opts(const CLI::Option *option) const override {
    if (option->get_type_size() == 0 || option->get_type_name().empty()) {
      return {};
    }
    std::string out = " " + option->get_type_name();
    if (option->get_expected_max() == CLI::detail::expected_max_vector_size) {
      out += " ...";
    }
    return out;
  }
  std::string make_option_desc(const CLI::Option *option) const override {
    return option->get_description();
  }
};

std::string CommandNames(const std::vector<Command> &commands) {
  std::string names;
  for (const Command &command : commands) {
    names += (names.empty() ? "" : ", ") + command.name;
  }
  return names;
}

const Command *Named(const std::vector<Command> &commands,
                     const std::string &name) {
  for (const Command &command : commands) {
    if (command.name == name) {
      return &command;
    }
  }
  return nullptr;
}

// `ventrik-host --version`, `ventrik-host help [COMMAND]`: the status once
// handled; nothing when the arguments are neither.
std::optional<int> HelpOrVersion(int argc, char **argv, CLI::App &app,
                                 const std::vector<Command> &commands) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "ventrik-host " << VENTRIK_VERSION << '\n';
    return ToInt(ExitStatus::kDone);
  }
  if (argc < 2 || std::string(argv[1]) != "help") {
    return std::nullopt;
  }
  if (argc == 2) {
    std::cout << app.help();
    return ToInt(ExitStatus::kDone);
  }
  if (argc == 3 && Named(commands, argv[2]) != nullptr) {
    std::cout << app.get_subcommand(argv[2])->help();
    return ToInt(ExitStatus::kDone);
  }
  std::cerr << "ventrik-host help: "
            << (argc == 3 ? quoting::QuotedPrefix(argv[2]) +
                                " is no command; the commands are: "
                          : "help takes one command: ")
            << CommandNames(commands) << ".\n";
  return ToInt(ExitStatus::kBadUsage);
}

// What the library says of a refused line, for UsageWords.
BadLine Refused(const CLI::ParseError &error, const CLI::App &said_by) {
  BadLine line;
  if (dynamic_cast<const CLI::ExtrasError *>(&error) != nullptr) {
    line.kind = BadLine::Kind::kExtras;
  } else if (dynamic_cast<const CLI::RequiredError *>(&error) != nullptr) {
    line.kind = BadLine::Kind::kRequired;
  }
  line.left = said_by.remaining();
  if (line.left.empty()) {
    line.left = said_by.remaining(true);
  }
  line.library_text = error.what();
  return line;
}

} // namespace

int RunCommandLine(int argc, char **argv, std::vector<Command> &commands) {
  CLI::App app{kProgramSummary};
  // A path such as /work/Ventrik.dll is an argument on every system, not a
  // Windows-style option.
  app.allow_windows_style_options(false);
  app.require_subcommand(1);
  app.formatter(std::make_shared<ProgramHelp>());
  std::vector<CLI::App *> subs;
  for (Command &command : commands) {
    CLI::App *sub = app.add_subcommand(command.name, command.summary);
    AddOptionRows(*sub, command.options);
    if (command.takes_anything) {
      sub->allow_extras();
    }
    sub->footer((command.footer.empty() ? "" : command.footer + "\n\n") +
                ExitStatusTable(command.name));
    subs.push_back(sub);
  }
  app.footer(std::string(kProgramFooter) + "\n\n" + ExitStatusTable(""));
  if (const auto done = HelpOrVersion(argc, argv, app, commands)) {
    return *done;
  }

  // The first word when it names no command (an option's value cannot
  // come first: the program has no options of its own but --help).
  if (argc >= 2 && argv[1][0] != '-' && Named(commands, argv[1]) == nullptr) {
    std::cerr << "ventrik-host: " << quoting::QuotedPrefix(argv[1])
              << " is no command; the commands are: " << CommandNames(commands)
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
      std::cerr << command << ": " << UsageWords(Refused(e, said_by))
                << "\nRun " << command << " --help for more.\n";
    }
    return ToInt(ExitStatus::kBadUsage);
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (subs[i]->parsed()) {
      return commands[i].run();
    }
  }
  return ToInt(ExitStatus::kDone);
}

} // namespace ventrik_host
