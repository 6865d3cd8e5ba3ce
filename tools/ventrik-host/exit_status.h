// The host program's exit statuses, one table for every command; the README
// and every --help print it.
#pragma once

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

} // namespace ventrik_host
