// A named check of a plug-in module, and what its body sees while it runs.
//
// A body always runs in a child process of its own (child_process.h), so it
// may crash or hang with the module.  It tells the parent what it is doing
// (Step), what it found wrong (Fail), what is worth knowing either way
// (Note), or that it does not apply (Skip).  Every message goes out as it
// is made, so a crash loses none of them; the step is written to memory
// the parent shares (a StepBoard), so that a check may take a step per
// input at the cost of a copy, not of a message.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace validator {

// What every check is told.
struct CheckContext {
  std::string module_path;
  // The module as the validator was told of it, for what a check says: an
  // instrumented run loads its copy as module_path.
  std::string module_name;
  std::uint64_t seed = 0; // for the checks that draw random inputs
  // This check's own scratch directory: the child's working directory.
  std::string work_dir;
  // Where TMPDIR, TMP and TEMP point in the child: a directory of its own.
  std::string temp_dir;
  // The module's instrumented copy (instrumented_run.h), or empty.
  std::string checked_path;
  // Where the sanitizers of an instrumented run write their reports.
  std::string report_dir;
  // This run has loaded the instrumented copy as module_path.
  bool instrumented = false;
};

// What the child is doing, in memory shared with the parent, which reads
// it once the child has ended.
struct StepBoard {
  static constexpr std::size_t kCapacity = 1024;
  std::size_t length; // 0 while a step is being written
  char text[kCapacity];
};

// The child's side of the conversation with the parent.
class CheckRun {
public:
  // Without a board, steps go over the channel like the other messages.
  CheckRun(const CheckContext &context, int channel,
           StepBoard *steps = nullptr) noexcept
      : context_(context), channel_(channel), steps_(steps) {}

  const CheckContext &Context() const noexcept { return context_; }

  void Step(std::string_view what) noexcept;
  void Note(std::string_view what) noexcept { Send('N', what); }
  void Fail(std::string_view what) noexcept {
    failed_ = true;
    Send('F', what);
  }
  void Skip(std::string_view why) noexcept {
    skipped_ = true;
    Send('K', why);
  }
  // Fails with `what` unless `condition` holds; returns `condition`.
  bool Expect(bool condition, std::string_view what) noexcept {
    if (!condition) {
      Fail(what);
    }
    return condition;
  }
  bool Failed() const noexcept { return failed_; }
  bool Skipped() const noexcept { return skipped_; }

  // The last message of a run: the body came back.
  void Finish() noexcept { Send('E', ""); }

private:
  void Send(char kind, std::string_view text) noexcept;

  const CheckContext &context_;
  int channel_;
  StepBoard *steps_;
  bool failed_ = false;
  bool skipped_ = false;
};

struct Check {
  const char *name;
  int level; // the least --level that runs it
  std::string description;
  std::chrono::milliseconds time_limit;
  void (*body)(CheckRun &run);
  // Runs on the instrumented copy when there is one.
  bool instrumented = false;
};

} // namespace validator
