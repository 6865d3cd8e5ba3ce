// A command line's faults in the program's own words.
#include "tools/ventrik-host/usage_words.h"

#include <regex>
#include <vector>

#include "quoting/quoting.h"

namespace ventrik_host {

using quoting::QuotedPrefix;
namespace {

// The command that was being parsed: the deepest one given.
const CLI::App &Innermost(const CLI::App &app) {
  for (const CLI::App *sub : app.get_subcommands()) {
    return Innermost(*sub);
  }
  return app;
}

std::string Names(const CLI::App &app) {
  std::string names;
  for (const CLI::App *sub :
       app.get_subcommands([](const CLI::App *) { return true; })) {
    names += (names.empty() ? "" : ", ") + sub->get_name();
  }
  return names;
}

} // namespace

std::string UsageWords(const CLI::ParseError &error, const CLI::App &app,
                       const std::string &what) {
  const CLI::App &command = Innermost(app);
  const std::string where =
      &command == &app ? std::string() : command.get_name() + ": ";
  std::vector<std::string> left = command.remaining();
  if (left.empty()) {
    left = app.remaining(true);
  }
  if (dynamic_cast<const CLI::ExtrasError *>(&error) != nullptr &&
      !left.empty()) {
    if (left[0].size() > 1 && left[0][0] == '-') {
      return where + QuotedPrefix(left[0]) + " is no option" +
             (where.empty() ? "" : " of " + command.get_name());
    }
    return where + QuotedPrefix(left[0]) + " is one word too many";
  }
  if (dynamic_cast<const CLI::RequiredError *>(&error) != nullptr &&
      &command == &app && !Names(app).empty()) {
    return (left.empty() ? "no " + what + " given"
                         : QuotedPrefix(left[0]) + " is no " + what) +
           "; the " + what + "s are: " + Names(app);
  }
  std::smatch match;
  const std::string text = error.what();
  if (std::regex_match(text, match,
                       std::regex(R"((\S+): \d+ required \S+ missing)"))) {
    return where + match[1].str() + " wants a value";
  }
  if (std::regex_match(text, match, std::regex(R"(([^:]+) is required)"))) {
    return where + match[1].str() + " is required";
  }
  return where + text;
}

} // namespace ventrik_host
