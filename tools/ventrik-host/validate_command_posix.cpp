// The "validate" subcommand: checks a plug-in module the way a host would
// meet it and reports each check.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "quoting/quoting.h"
#include "tools/validator/validator.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"
#include "tools/ventrik-host/named_file.h"

namespace ventrik_host {
namespace {

// 0.01 as "0.01", 3600 as "3600".
std::string Seconds(double seconds) {
  std::ostringstream text;
  // The stream's default format drops trailing zeros, where std::to_string would give "0.010000"
  // for 0.01.
  text << seconds;
  return text.str();
}

// A seed is the digits of one 64-bit number: no sign, no wrap, no cap.
std::string TakeSeed(const std::string &text,
                     std::optional<std::uint64_t> &seed) {
  std::uint64_t value = 0;
  const char *end = text.data() + text.size();
  // For an unsigned type from_chars takes no sign and skips no spaces, and it reports a number too
  // large instead of wrapping: 18446744073709551616 sets error. For "12x" it succeeds but stops at
  // the x, which the comparison with end catches.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) {
    return "a seed is a whole number from 0 to 18446744073709551615, not " +
           quoting::QuotedPrefix(text);
  }
  // Written only once the text is accepted, so a refused seed leaves the option as it was. The
  // empty string returned means no fault.
  seed = value;
  return {};
}

// Bounded (validator/limits.h); NaN is no number of seconds either.
std::string TakeTimeout(const std::string &text,
                        std::optional<double> &timeout) {
  char *stop = nullptr;
  const double seconds = std::strtod(text.c_str(), &stop);
  // Empty text needs its own test, since strtod then stops at the terminating null just as after a
  // full number. "5s" leaves stop at the s. The range is written as a negated "inside" because
  // every comparison with NaN is false: testing for "below or above" would let NaN through.
  if (text.empty() || *stop != '\0' ||
      !(seconds >= validator::kShortestTimeout &&
        seconds <= validator::kLongestTimeout)) {
    return "the time limit is a number of seconds from " +
           Seconds(validator::kShortestTimeout) + " to " +
           Seconds(validator::kLongestTimeout) + ", not " +
           quoting::QuotedPrefix(text);
  }
  timeout = seconds;
  return {};
}

} // namespace

// Builds the option rows and the action that runs after them. Both work on one shared Options
// object: the rows fill it while the command line is read, and run reads it afterwards.
Command ValidateCommand() {
  // On the heap because the command outlives this function, while its rows keep references into
  // these objects.
  auto options = std::make_shared<validator::Options>();
  auto list = std::make_shared<bool>(false);
  // Set before the rows are built, as the help text of the module row quotes it.
  options->module_path = DefaultModulePath();
  Command command;
  command.name = "validate";
  // The limits come from the validator's constants, so the help stays in step with them.
  command.summary =
      "Run named checks on a plug-in module, each in a child process with "
      "a time limit, and report each one.  After each request that shows "
      "a window, the checks press each of its buttons and close it, and "
      "follow the windows shown, at most " +
      std::to_string(validator::kMaxPresses) + " presses deep and " +
      std::to_string(validator::kMaxPaths) +
      " paths a request.  Exit status 0 when every check passed or was "
      "skipped, 1 when one failed, crashed or timed out.";
  hosting::OptionList &rows = command.options;
  // The reference is used up before the next row is added, so nothing here relies on the list
  // keeping its rows in place.
  hosting::OptionRow &module = rows.Text(
      "module", options->module_path,
      "The plug-in module to check; " + options->module_path + " by default");
  module.value = "FILE";
  module.kind = hosting::ValueKind::kFile;
  rows.Number("--level", options->level, validator::kQuickLevel,
              validator::kThoroughLevel,
              "1 quick, 2 the usual checks, 3 thorough: every check up to "
              "this level runs");
  hosting::OptionRow seed;
  seed.names = "--seed";
  seed.value = "SEED";
  seed.help = "Seed of the random inputs, to replay a run; by default a "
              "fresh one, printed";
  // Captures a reference to the field, not a share in the options. It stays valid because
  // command.run holds the shared pointer, so a row must not be used after its command is gone.
  seed.take = [&seed = options->seed](const std::string &text) {
    return TakeSeed(text, seed);
  };
  rows.Add(std::move(seed));
  hosting::OptionRow timeout;
  timeout.names = "--timeout";
  timeout.value = "SECONDS";
  timeout.help = "Seconds each check may take, instead of its own limit";
  // Holds a reference in the same way as the seed's row.
  timeout.take = [&timeout =
                      options->timeout_seconds](const std::string &text) {
    return TakeTimeout(text, timeout);
  };
  rows.Add(std::move(timeout));
  rows.List("--check", options->only,
            "Run only this check, whatever its level; may be repeated")
      .value = "NAME";
  hosting::OptionRow &junit =
      rows.Text("--junit", options->junit_path,
                "Also write the results to this file as JUnit XML, which CI "
                "systems show");
  junit.value = "FILE";
  junit.kind = hosting::ValueKind::kFile;
  hosting::OptionRow &checked =
      rows.Text("--checked", options->checked_path,
                "The module's instrumented copy (AddressSanitizer, UBSan), "
                "which field-limits and fuzz run; by default "
                "NAME.checked.so beside the module, if it is there");
  checked.value = "FILE";
  checked.kind = hosting::ValueKind::kFile;
  // The fresh process of a check on the instrumented copy.
  rows.Text("--run-here", options->run_here_channel, "").hidden = true;
  rows.Flag("--list", *list, "List the checks and exit");
  // Captured by value: these copies of the pointers keep the options and the list flag alive once
  // this function has returned.
  command.run = [options, list] {
    // Answered before any file is looked at, so the checks can be listed without a usable module.
    if (*list) {
      validator::ListChecks(std::cout);
      return 0;
    }
    if (options->run_here_channel) {
      validator::RunHere(*options);
    }
    // Looked at before any check starts, so an unusable module ends with kUnusableFile and its
    // reason rather than as a failed check.
    if (const std::string why = UnusableFile(options->module_path);
        !why.empty()) {
      return Fail(ExitStatus::kUnusableFile, "validate", "no module: " + why);
    }
    // Only a copy named with --checked is tested here; without the option its absence is no error.
    if (options->checked_path) {
      if (const std::string why = UnusableFile(*options->checked_path);
          !why.empty()) {
        return Fail(ExitStatus::kUnusableFile, "validate",
                    "no instrumented copy: " + why);
      }
    }
    return validator::Validate(*options, std::cout, std::cerr);
  };
  return command;
}

} // namespace ventrik_host
