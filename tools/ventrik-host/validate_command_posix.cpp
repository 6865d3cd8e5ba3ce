// The "validate" subcommand: checks a plug-in module the way a host would
// meet it and reports each check.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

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
  text << seconds;
  return text.str();
}

// The parser would read "-5" as an unsigned number and wrap it, and cap a
// number that is too large; a seed is the digits of one 64-bit number.
CLI::Validator SeedText() {
  return CLI::Validator(
      [](std::string &text) -> std::string {
        std::uint64_t value = 0;
        const char *end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc{} || stop != end) {
          return "a seed is a whole number from 0 to 18446744073709551615, "
                 "not \"" +
                 text + "\"";
        }
        return {};
      },
      "SEED");
}

// Bounded (validator/limits.h); NaN is no number of seconds either.
CLI::Validator TimeoutText() {
  return CLI::Validator(
      [](std::string &text) -> std::string {
        char *stop = nullptr;
        const double seconds = std::strtod(text.c_str(), &stop);
        if (text.empty() || *stop != '\0' ||
            !(seconds >= validator::kShortestTimeout &&
              seconds <= validator::kLongestTimeout)) {
          return "the time limit is a number of seconds from " +
                 Seconds(validator::kShortestTimeout) + " to " +
                 Seconds(validator::kLongestTimeout) + ", not \"" + text + "\"";
        }
        return {};
      },
      "SECONDS");
}

} // namespace

Command AddValidateCommand(CLI::App &app) {
  auto options = std::make_shared<validator::Options>();
  auto list = std::make_shared<bool>(false);
  options->module_path = DefaultModulePath();
  CLI::App *sub = app.add_subcommand(
      "validate",
      "Run named checks on a plug-in module, each in a child process with "
      "a time limit, and report each one.  After each request that shows "
      "a window, the checks press each of its buttons and close it, and "
      "follow the windows shown, at most " +
          std::to_string(validator::kMaxPresses) + " presses deep and " +
          std::to_string(validator::kMaxPaths) +
          " paths a request.  Exit status 0 when every check passed or was "
          "skipped, 1 when one failed, crashed or timed out.");
  sub->add_option("module", options->module_path, "The plug-in module to check")
      ->capture_default_str();
  sub->add_option("--level", options->level,
                  "1 quick, 2 the usual checks, 3 thorough: every check up "
                  "to this level runs")
      ->check(CLI::Range(validator::kQuickLevel, validator::kThoroughLevel))
      ->capture_default_str();
  sub->add_option("--seed", options->seed,
                  "Seed of the random inputs, to replay a run; by default "
                  "a fresh one, printed")
      ->check(SeedText());
  sub->add_option("--timeout", options->timeout_seconds,
                  "Seconds each check may take, instead of its own limit")
      ->check(TimeoutText());
  // One name per --check, so the module may follow the options.
  sub->add_option("--check", options->only,
                  "Run only this check, whatever its level; may be repeated")
      ->allow_extra_args(false);
  sub->add_option("--junit", options->junit_path,
                  "Also write the results to this file as JUnit XML, which "
                  "CI systems show");
  sub->add_option("--checked", options->checked_path,
                  "The module's instrumented copy (AddressSanitizer, UBSan), "
                  "which field-limits and fuzz run; by default "
                  "NAME.checked.so beside the module, if it is there");
  // The fresh process of a check on the instrumented copy.
  sub->add_option("--run-here", options->run_here_channel)->group("");
  sub->add_flag("--list", *list, "List the checks and exit");
  return {sub, [options, list] {
            if (*list) {
              validator::ListChecks(std::cout);
              return 0;
            }
            if (options->run_here_channel) {
              validator::RunHere(*options);
            }
            if (const std::string why = UnusableFile(options->module_path);
                !why.empty()) {
              return Fail(ExitStatus::kUnusableFile, "validate",
                          "no module: " + why);
            }
            if (options->checked_path) {
              if (const std::string why = UnusableFile(*options->checked_path);
                  !why.empty()) {
                return Fail(ExitStatus::kUnusableFile, "validate",
                            "no instrumented copy: " + why);
              }
            }
            return validator::Validate(*options, std::cout, std::cerr);
          }};
}

} // namespace ventrik_host
