// A command line's faults in the program's own words.
#include "tools/ventrik-host/usage_words.h"

#include <regex>

#include "quoting/quoting.h"

namespace ventrik_host {
namespace {

using quoting::QuotedPrefix;

std::string Names(const std::vector<std::string> &commands) {
  std::string names;
  for (const std::string &name : commands) {
    names += (names.empty() ? "" : ", ") + name;
  }
  return names;
}

} // namespace

std::string UsageWords(const BadLine &line, const std::string &what) {
  const std::string where = line.command.empty() ? "" : line.command + ": ";
  if (line.kind == BadLine::Kind::kExtras && !line.left.empty()) {
    const std::string &first = line.left[0];
    if (first.size() > 1 && first[0] == '-') {
      return where + QuotedPrefix(first) + " is no option" +
             (line.command.empty() ? "" : " of " + line.command);
    }
    return where + QuotedPrefix(first) + " is one word too many";
  }
  if (line.kind == BadLine::Kind::kRequired && line.command.empty() &&
      !line.commands.empty()) {
    return (line.left.empty() ? "no " + what + " given"
                              : QuotedPrefix(line.left[0]) + " is no " + what) +
           "; the " + what + "s are: " + Names(line.commands);
  }
  std::smatch match;
  const std::string &text = line.library_text;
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
