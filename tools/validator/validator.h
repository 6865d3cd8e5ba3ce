// Validates a plug-in module: runs the named checks, each in a child
// process of its own, prints one line per check with its result and a
// summary, and answers an exit status for CI.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/validator/limits.h"

namespace validator {

struct Options {
  std::string module_path;
  int level = kUsualLevel; // kQuickLevel .. kThoroughLevel
  std::optional<std::uint64_t> seed;
  // Replaces every check's own time limit.
  std::optional<double> timeout_seconds;
  // Only these checks, whatever their level.
  std::vector<std::string> only;
  // Also write the results here as JUnit XML.
  std::optional<std::string> junit_path;
  // The module's instrumented copy; by default the one beside it, if any.
  std::optional<std::string> checked_path;
  // Set in the fresh process of an instrumented run (instrumented_run.h):
  // the descriptors to report the one check over.
  std::optional<std::string> run_here_channel;
};

inline constexpr int kAllPassed = 0;
inline constexpr int kSomeFailed = 1;
inline constexpr int kUsageError = 2;
// A file it was told to write (the JUnit report) could not be written.
inline constexpr int kUnusableFile = 3;

// kAllPassed when every check passed or was skipped, kSomeFailed when one
// failed, crashed or timed out, kUsageError when it could not start,
// kUnusableFile when the report it was to write could not be written.
int Validate(const Options &options, std::ostream &out, std::ostream &err);

// In the fresh process of an instrumented run: runs the one check named
// in `options.only` on `options.module_path` and ends the process.
[[noreturn]] void RunHere(const Options &options);

// The checks, one line each, in the order they run.
void ListChecks(std::ostream &out);

} // namespace validator
