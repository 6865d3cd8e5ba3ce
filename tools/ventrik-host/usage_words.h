// What is wrong with the program's command line, said in the program's
// own words rather than the argument library's: an option that does not
// exist, a word too many, a command that does not exist, an option without
// its value.
#pragma once

#include <string>
#include <vector>

namespace ventrik_host {

// A line the command-line library refused, as plain data.
struct BadLine {
  enum class Kind { kExtras, kRequired, kOther };
  Kind kind = Kind::kOther;
  std::vector<std::string> left; // the words not read, in order
  std::string library_text;      // the library's own message
};

// Every word it quotes is a bounded prefix.  (A missing or unknown command
// is said before the library reads the line.)
std::string UsageWords(const BadLine &line);

} // namespace ventrik_host
