// Runs the chosen checks, each in its own child, and reports them with a
// summary.
#include "tools/validator/validator.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <map>
#include <random>

#include "tools/validator/build_identity.h"
#include "tools/validator/checks.h"
#include "tools/validator/child_process.h"
#include "tools/validator/instrumented_run.h"
#include "tools/validator/interruption.h"
#include "tools/validator/junit_report.h"

namespace validator {
namespace {

namespace fs = std::filesystem;

// Children work elsewhere, so a module named by a relative path is made
// absolute; a bare name that is no file here is left for the loader's
// search.
std::string ModulePathForChildren(const std::string &path) {
  // A bare name that is a file here counts as a path: "mod.so" present in /work becomes
  // "/work/mod.so". When exists() fails, it reads as absent and the name is returned unchanged.
  std::error_code ec;
  if (path.find('/') == std::string::npos && !fs::exists(path, ec)) {
    return path;
  }
  return fs::absolute(path, ec).string();
}

std::string MakeWorkRoot() {
  std::error_code ec;
  std::string pattern =
      (fs::temp_directory_path(ec) / "ventrik-validate-XXXXXX").string();
  // mkdtemp writes over the six X in this buffer and makes the directory, so the pattern itself
  // becomes the answer; an empty string stands for failure.
  if (::mkdtemp(pattern.data()) == nullptr) {
    return {};
  }
  return pattern;
}

void PrintLine(std::ostream &out, const Check &check, Outcome outcome) {
  out << std::left << std::setw(11) << OutcomeName(outcome) << std::setw(17)
      << check.name << check.description << '\n';
}

void PrintDetail(std::ostream &out, const std::string &text) {
  out << std::string(11, ' ') << text << '\n';
}

void PrintReport(std::ostream &out, const Check &check,
                 const CheckReport &report) {
  PrintLine(out, check, report.outcome);
  if (!report.ending.empty()) {
    PrintDetail(out, report.ending + (report.last_step.empty()
                                          ? ""
                                          : ", during: " + report.last_step));
  }
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    // At the cap, i findings are printed already, so three beyond it read "... and 3 more". The
    // notes below have no such cap.
    if (i == kShownFindings) {
      PrintDetail(out, "... and " + std::to_string(report.findings.size() - i) +
                           " more");
      break;
    }
    PrintDetail(out, report.findings[i]);
  }
  for (const std::string &note : report.notes) {
    PrintDetail(out, note);
  }
  out.flush();
}

// The run was told to stop: its checks' children are gone already (the
// wait for a child ends with its kill), so only the scratch is left.
[[noreturn]] void EndInterrupted(const std::string &work_root,
                                 std::ostream &err) {
  std::error_code ec;
  fs::remove_all(work_root, ec);
  const int signal = Interruption::Signal();
  // sigabbrev_np answers "INT" for SIGINT, without the prefix, and null for a number it does not
  // know, which is then printed as a number.
  const char *abbrev = ::sigabbrev_np(signal);
  err << "ventrik-host validate: interrupted by "
      << (abbrev ? std::string("SIG") + abbrev : std::to_string(signal))
      << "; the checks' processes are killed and the scratch directory "
         "removed"
      << std::endl;
  Interruption::EndByTheSignal();
}

std::vector<const Check *> Selected(const Options &options) {
  std::vector<const Check *> out;
  for (const Check &check : AllChecks()) {
    const bool named = std::find(options.only.begin(), options.only.end(),
                                 check.name) != options.only.end();
    // With names given, the level plays no part. The order is that of AllChecks(), not of the
    // names, so a name given twice still runs its check once. Validate needs this order: "load"
    // can only rule out checks that come after it.
    if (options.only.empty() ? check.level <= options.level : named) {
      out.push_back(&check);
    }
  }
  return out;
}

} // namespace

void RunHere(const Options &options) {
  const auto &all = AllChecks();
  const auto check = std::find_if(all.begin(), all.end(), [&](const Check &c) {
    return !options.only.empty() && options.only.front() == c.name;
  });
  if (check == all.end() || !options.run_here_channel) {
    ::_exit(kUsageError);
  }
  CheckContext context;
  // The check runs on the instrumented copy when one is given, while module_name keeps the path of
  // the module itself.
  context.module_path = options.checked_path.value_or(options.module_path);
  context.module_name = options.module_path;
  context.seed = options.seed.value_or(0);
  std::error_code ec;
  // The scratch directories are read from the process itself, its current directory and TMPDIR, so
  // whoever starts it has to set both first.
  context.work_dir = fs::current_path(ec).string();
  const char *temp = ::getenv("TMPDIR");
  context.temp_dir = temp != nullptr ? temp : "";
  context.instrumented = true;
  validator::RunHere(*check, context, *options.run_here_channel);
}

void ListChecks(std::ostream &out) {
  for (const Check &check : AllChecks()) {
    out << "level " << check.level << "  " << std::left << std::setw(17)
        << check.name << check.description << '\n';
  }
}

int Validate(const Options &options, std::ostream &out, std::ostream &err) {
  // The names are checked before the scratch directory exists, so a wrong one can return at once
  // with nothing to clean up.
  for (const std::string &name : options.only) {
    const auto &all = AllChecks();
    if (std::none_of(all.begin(), all.end(),
                     [&](const Check &c) { return name == c.name; })) {
      err << "ventrik-host validate: no check named \"" << name << "\"\n";
      return kUsageError;
    }
  }
  // From here on a signal to stop is obeyed once the run is cleaned up.
  const Interruption interruption;
  // Made after `interruption`, so that a signal between the two cannot leave the directory behind.
  const std::string work_root = MakeWorkRoot();
  if (work_root.empty()) {
    err << "ventrik-host validate: cannot make a scratch directory\n";
    return kUsageError;
  }

  CheckContext context;
  context.module_path = ModulePathForChildren(options.module_path);
  context.module_name = context.module_path;
  context.checked_path = options.checked_path
                             ? ModulePathForChildren(*options.checked_path)
                             : CheckedCopyBeside(context.module_path);
  context.seed = options.seed ? *options.seed : std::random_device{}();
  out << "validating " << context.module_path;
  if (options.only.empty()) {
    out << " at level " << options.level;
  }
  out << ", seed " << context.seed << std::endl;
  // A copy of another build would judge another module.
  if (!context.checked_path.empty()) {
    if (const std::string why =
            CopyMismatch(context.module_path, context.checked_path);
        !why.empty()) {
      out << "the checks run on the module alone: " << why << std::endl;
      context.checked_path.clear();
    }
  }

  std::map<Outcome, int> counts;
  bool loads = true;
  bool told_not_loading = false;
  const std::vector<const Check *> checks = Selected(options);
  std::vector<CheckResult> results;
  for (const Check *check : checks) {
    const auto started = std::chrono::steady_clock::now();
    CheckReport report;
    if (!loads) {
      // A skipped check still gets a report, so it is printed, counted and kept for the JUnit file
      // like the others.
      report.outcome = Outcome::kSkipped;
      // Said once: the same reason under every check is noise.
      if (!told_not_loading) {
        report.findings.push_back(
            "the module does not load: this check and those below it are "
            "skipped");
        told_not_loading = true;
      }
    } else {
      // One context serves the whole loop, so its directories are set anew for each check: "load"
      // gets load, load.tmp and load.reports under the work root.
      context.work_dir = work_root + "/" + check->name;
      context.temp_dir = work_root + "/" + check->name + ".tmp";
      context.report_dir = work_root + "/" + check->name + ".reports";
      std::error_code ec;
      fs::create_directory(context.work_dir, ec);
      fs::create_directory(context.temp_dir, ec);
      if (check->instrumented) {
        fs::create_directory(context.report_dir, ec);
      }
      // Multiplied before the cast, so fractions of a second count: 1.2345 becomes 1234 ms.
      const auto limit = options.timeout_seconds
                             ? std::chrono::milliseconds(static_cast<long>(
                                   *options.timeout_seconds * 1000))
                             : check->time_limit;
      report = RunInChild(*check, context, limit);
      // Nothing else can be judged of a module that does not load.
      if (std::string_view(check->name) == "load" &&
          report.outcome != Outcome::kPassed) {
        loads = false;
      }
    }
    // A signal also kills the child being waited for, so what that check reported is no verdict on
    // the module and is neither printed nor counted. The second test also catches a signal that
    // comes during the printing.
    if (Interruption::Signal() == 0) {
      ++counts[report.outcome];
      PrintReport(out, *check, report);
    }
    if (Interruption::Signal() != 0) {
      EndInterrupted(work_root, err);
    }
    // The report is moved away here, so this has to stay after the printing and counting.
    results.push_back(
        {check, std::move(report), std::chrono::steady_clock::now() - started});
  }
  std::error_code ec;
  // Removed before the first return below, so a JUnit file that cannot be written leaves no
  // scratch either.
  fs::remove_all(work_root, ec);
  // This failure returns before the summary, and its status takes the place of kSomeFailed even
  // when checks failed.
  if (options.junit_path &&
      !WriteJUnitReport(*options.junit_path, context.module_path, context.seed,
                        results)) {
    err << "ventrik-host validate: cannot write " << *options.junit_path
        << '\n';
    return kUnusableFile;
  }

  bool failed = false;
  out << checks.size() << (checks.size() == 1 ? " check:" : " checks:");
  const char *separator = " ";
  for (Outcome outcome : kAllOutcomes) {
    // An outcome that no check had is absent from the map; operator[] adds it as 0, so it is
    // listed too.
    out << separator << counts[outcome] << ' ' << OutcomeName(outcome);
    separator = ", ";
    failed = failed || (IsFailure(outcome) && counts[outcome] > 0);
  }
  out << std::endl;
  // A signal that came after the last check still ends the run as interrupted, not with a status;
  // removing the scratch a second time finds nothing and does no harm.
  if (Interruption::Signal() != 0) {
    EndInterrupted(work_root, err);
  }
  return failed ? kSomeFailed : kAllPassed;
}

} // namespace validator
