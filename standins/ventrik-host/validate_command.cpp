// The "validate" subcommand: checks a plug-in module the way a host would
// meet it and reports each check.
#include <iostream>
#include <memory>

#include "command.h"
#include "validator/validator.h"

namespace ventrik_host {

// Registers the "validate" subcommand and returns it paired with the function that runs it.
// Parsing fills the shared options; the function then lists the checks or hands the options to the
// validator, whose return value it passes on.
Command AddValidateCommand(CLI::App &app) {
  // CLI11 writes to these objects during parsing, after this function has returned, so locals
  // would dangle. The returned function captures both pointers and thereby keeps the objects
  // alive.
  auto options = std::make_shared<validator::Options>();
  auto list = std::make_shared<bool>(false);
  // Has to be set before the option is added, because capture_default_str takes the value of that
  // moment as the default in the help.
  options->module_path = DefaultModulePath();
  CLI::App *sub = app.add_subcommand(
      "validate",
      "Run named checks on a plug-in module, each in a child process with "
      "a time limit, and report each one.  Exit status 0 when every check "
      "passed or was skipped, 1 when one failed, crashed or timed out.");
  sub->add_option("module", options->module_path, "The plug-in module to check")
      ->capture_default_str();
  sub->add_option("--level", options->level,
                  "1 quick, 2 the usual checks, 3 thorough: every check up "
                  "to this level runs")
      ->check(CLI::Range(1, 3))
      ->capture_default_str();
  sub->add_option("--seed", options->seed,
                  "Seed of the random inputs, to replay a run; by default "
                  "a fresh one, printed");
  sub->add_option("--timeout", options->timeout_seconds,
                  "Seconds each check may take, instead of its own limit")
      ->check(CLI::PositiveNumber);
  sub->add_option("--check", options->only,
                  "Run only this check, whatever its level; may be repeated");
  sub->add_flag("--list", *list, "List the checks and exit");
  return {sub, [options, list] {
            if (*list) {
              validator::ListChecks(std::cout);
              return 0;
            }
            return validator::Validate(*options, std::cout, std::cerr);
          }};
}

} // namespace ventrik_host
