// A check run on the module's instrumented copy (<name>.checked.so, built
// with AddressSanitizer and UBSan by ventrik_add_plugin).
//
// The sanitizers' runtimes must be the first libraries of a process, so
// the check's child does not run the body itself: it starts the validator
// afresh ("validate --run-here FD"), with the runtimes the copy names
// preloaded and their reports written to a directory of the check's.  The
// fresh process runs the one check on the copy and reports over the same
// channel.  A report of the sanitizers becomes the check's finding.
#pragma once

#include <optional>
#include <string>

#include "tools/validator/check.h"

namespace validator {

// Where the instrumented copy of `module` is expected beside it:
// "dir/name.checked.so" for "dir/name.so".
std::string CheckedCopyName(const std::string &module);
// That copy; empty when there is none.
std::string CheckedCopyBeside(const std::string &module);

// For a process about to exec the program that loads `copy`: the
// sanitizers' runtimes it names first in LD_PRELOAD, and their reports
// into `report_dir` (ours after the user's options, which they override).
void PreloadSanitizers(const std::string &copy, const std::string &report_dir);

// In the check's child: becomes the fresh process (the module path is the
// copy's), which reports over `channel` and writes its steps to the
// StepBoard in the memory file `steps_fd` (-1: over the channel too).
// Returns only when that cannot be started, with why.
std::string StartInstrumented(const Check &check, const CheckContext &context,
                              int channel, int steps_fd);

// In the fresh process: runs `check` on the module of `context` (the copy)
// and ends the process.  `channels` is what StartInstrumented passed:
// "CHANNEL" or "CHANNEL:STEPS".
[[noreturn]] void RunHere(const Check &check, const CheckContext &context,
                          const std::string &channels);

// Once the child has ended: what the sanitizers reported in
// `context.report_dir`, as a finding, with `last_step` (the service call
// or request the child was in) naming where; none when they reported
// nothing.
struct SanitizerReport {
  std::string finding;
  bool crash = false; // a signal that would have ended the module anyway
};
std::optional<SanitizerReport> SanitizerFinding(const CheckContext &context,
                                                const std::string &last_step);

} // namespace validator
