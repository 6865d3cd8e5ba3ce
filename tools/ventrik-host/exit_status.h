// The host program's exit statuses, one table for every command; the README
// and every --help print it.
#pragma once

#include <string>
#include <string_view>

namespace ventrik_host {

enum class ExitStatus : int {
  kDone = 0,          // the command did what it was asked
  kFailed = 1,        // the module or a check failed
  kBadUsage = 2,      // an unknown command, a bad option or value
  kUnusableFile = 3,  // the board directory or a named file is unusable
  kCountNotSaved = 4, // the caller got the window, but the count was not saved
};

constexpr int ToInt(ExitStatus status) { return static_cast<int>(status); }

// The table as every --help ends with it.
inline constexpr char kExitStatusTable[] =
    "Exit status:\n"
    "  0  done\n"
    "  1  the module or a check failed\n"
    "  2  bad usage: an unknown command, a bad option or value\n"
    "  3  the board directory or a named file is unusable\n"
    "  4  the caller got the window, but the count was not saved";

// The table as a command's --help ends with it: only the statuses that
// command can end with.  A command not named here can end with any.
inline std::string ExitStatusTable(std::string_view command) {
  const bool saves_a_count = command != "validate" && command != "version" &&
                             command != "probe" && command != "new" &&
                             command != "check-share" &&
                             command != "prepare-board";
  std::string table = kExitStatusTable;
  if (!saves_a_count) {
    table.erase(table.rfind("\n  4  "));
  }
  return table;
}

} // namespace ventrik_host
