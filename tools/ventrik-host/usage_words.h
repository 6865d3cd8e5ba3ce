// What is wrong with the program's command line, said in the program's
// own words rather than the argument library's: an option that does not
// exist, a word too many, a command that does not exist, an option without
// its value.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace ventrik_host {

// `error` as thrown by `app.parse`; `what` names the commands or events
// `app` has ("command", "event").  Every word it quotes is a bounded
// prefix.
std::string UsageWords(const CLI::ParseError &error, const CLI::App &app,
                       const std::string &what);

} // namespace ventrik_host
