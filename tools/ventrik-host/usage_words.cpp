// A command line's faults in the program's own words.
#include "tools/ventrik-host/usage_words.h"

#include <regex>

#include "quoting/quoting.h"

namespace ventrik_host {
using quoting::QuotedPrefix;

// Faults are told apart by kind first, then by matching the library's message, so the patterns
// below depend on its exact wording.
std::string UsageWords(const BadLine &line) {
  if (line.kind == BadLine::Kind::kExtras && !line.left.empty()) {
    const std::string &first = line.left[0];
    // A lone "-" is counted as a word, not an option.
    if (first.size() > 1 && first[0] == '-') {
      return QuotedPrefix(first) + " is no option";
    }
    return QuotedPrefix(first) + " is one word too many";
  }
  std::smatch match;
  const std::string &text = line.library_text;
  // "--seed: 1 required SEED missing" becomes "--seed wants a value".
  if (std::regex_match(text, match,
                       std::regex(R"((\S+): \d+ required \S+ missing)"))) {
    return match[1].str() + " wants a value";
  }
  if (std::regex_match(text, match, std::regex(R"(([^:]+) is required)"))) {
    return match[1].str() + " is required";
  }
  // A message neither pattern matches whole passes through unchanged.
  return text;
}

} // namespace ventrik_host
