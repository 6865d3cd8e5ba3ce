// The program's help in its own words.
#include "tools/ventrik-host/help.h"

#include <iostream>
#include <regex>
#include <string>

#include "tools/ventrik-host/exit_status.h"

namespace ventrik_host {
namespace {

// CLI11 names a value by its type ("UINT", "INT", "TEXT") and adds its
// checks ("INT in [0 - 255]") and default ("=18"); the program writes
// "N" and says the range and the default in the option's description.
class ProgramHelp : public CLI::Formatter {
public:
  // Gives what follows an option's name in the help: nothing for a flag, else a space and the
  // placeholder, so a UINT option reads " N". CLI11 marks an option with no upper limit on its
  // values by a sentinel maximum, and that one gets " ..." as well.
  std::string make_option_opts(const CLI::Option *option) const override {
    if (IsFlag(option)) {
      return {};
    }
    std::string out = " " + Placeholder(option);
    if (option->get_expected_max() == CLI::detail::expected_max_vector_size) {
      out += " ...";
    }
    return out;
  }

  // Adds the range, then the default, to the option's own words. With a type holding "INT in [0 -
  // 255]" and a default of 18, "The line" becomes "The line; 0 to 255; 18 by default".
  std::string make_option_desc(const CLI::Option *option) const override {
    std::string description = option->get_description();
    if (IsFlag(option)) {
      return description;
    }
    std::smatch range;
    const std::string type = option->get_type_name();
    // The range is read back out of the type name, where CLI11 puts the wording of its checks; a
    // check worded otherwise adds nothing.
    if (std::regex_search(type, range,
                          std::regex(R"(in \[(-?[0-9.]+) - (-?[0-9.]+)\])"))) {
      description += "; " + range[1].str() + " to " + range[2].str();
    }
    const std::string fallback = option->get_default_str();
    if (!fallback.empty()) {
      description += "; " + fallback + " by default";
    }
    return description;
  }

private:
  static bool IsFlag(const CLI::Option *option) {
    return option->get_type_size() == 0 || option->get_type_name().empty();
  }
  static std::string Placeholder(const CLI::Option *option) {
    std::string type = option->get_type_name();
    // Checks follow the type after a colon, so "INT:INT in [0 - 255]" is cut to "INT" and shown as
    // N. Without a colon, find gives npos and the whole name stays.
    type = type.substr(0, type.find(':'));
    if (type == "INT" || type == "UINT" || type == "FLOAT") {
      return "N";
    }
    return type;
  }
};

} // namespace

void UseProgramHelp(CLI::App &app) {
  app.formatter(std::make_shared<ProgramHelp>());
}

void CloseHelpWithStatuses(CLI::App &app) {
  app.footer(app.get_footer() + "\n\n" + ExitStatusTable(""));
  // An empty filter gives the commands whether parsed or not; get_subcommands() without an
  // argument gives the parsed ones.
  for (CLI::App *command : app.get_subcommands({})) {
    const std::string footer = command->get_footer();
    // The table is appended to the footer already there, so a second run would print it twice.
    command->footer((footer.empty() ? "" : footer + "\n\n") +
                    ExitStatusTable(command->get_name()));
  }
}

std::optional<int> HelpOrVersion(int argc, char **argv, CLI::App &app) {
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
  std::string names;
  for (CLI::App *command : app.get_subcommands({})) {
    if (argc == 3 && command->check_name(argv[2])) {
      std::cout << command->help();
      return ToInt(ExitStatus::kDone);
    }
    // The list is complete whenever it is printed, since a match returns from inside the loop.
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  std::cerr << "ventrik-host help: "
            << (argc == 3 ? "\"" + std::string(argv[2]) +
                                "\" is no command; the commands are: "
                          : "help takes one command: ")
            << names << ".\n";
  return ToInt(ExitStatus::kBadUsage);
}

} // namespace ventrik_host
