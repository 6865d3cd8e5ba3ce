// The fresh process for the instrumented copy, and its sanitizer reports.
#include "tools/validator/instrumented_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "quoting/quoting.h"
#include "tools/validator/needed_libraries.h"

namespace validator {
namespace {

namespace fs = std::filesystem;

// A report is read this far; its head says what and where.
constexpr std::size_t kReportBytes = 64 * 1024;
constexpr std::size_t kShownText = 200;

// `before` is the name of the variable, not its value. Ours goes in front because the dynamic
// loader loads LD_PRELOAD from left to right; an unset or empty variable adds no separator.
std::string Joined(const char *before, const std::string &ours,
                   char separator) {
  const char *old = ::getenv(before);
  return old != nullptr && *old != '\0' ? ours + separator + old : ours;
}

// The reverse order of Joined: the sanitizers let a later option override an earlier one. With
// "detect_leaks=1" set by the user, the result is "detect_leaks=1:detect_leaks=0:log_path=...",
// and ours holds.
std::string Appended(const char *name, const std::string &ours) {
  const char *old = ::getenv(name);
  return old != nullptr && *old != '\0' ? std::string(old) + ":" + ours : ours;
}

std::string Bounded(const std::string &text) {
  return quoting::Prefix(text, kShownText);
}

// The first report in the directory, its head.
std::string FirstReport(const std::string &dir) {
  // With the error code a missing or unreadable directory does not throw; the loop ends and the
  // result is empty, which SanitizerFinding takes as no report. Which file comes first is up to
  // the directory's own order.
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::ifstream in(it->path(), std::ios::binary);
    std::string text(kReportBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to what was really read. A file that could not be opened gives 0 bytes here and is
    // passed over like an empty one.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!text.empty()) {
      return text;
    }
  }
  return {};
}

} // namespace

std::string CheckedCopyName(const std::string &module) {
  const fs::path path(module);
  fs::path copy = path;
  // Only the last extension is split off, so "a.b.so" gives "a.b.checked.so".
  copy.replace_filename(path.stem().string() + ".checked" +
                        path.extension().string());
  return copy.string();
}

std::string CheckedCopyBeside(const std::string &module) {
  const std::string copy = CheckedCopyName(module);
  std::error_code ec;
  return fs::is_regular_file(copy, ec) ? copy : std::string();
}

void PreloadSanitizers(const std::string &copy, const std::string &report_dir) {
  std::string preload;
  // The names are joined in the order SanitizerRuntimes gives them, for example
  // "libasan.so.8:libubsan.so.1". A copy that names no runtime leaves LD_PRELOAD as it was.
  for (const std::string &runtime :
       SanitizerRuntimes(NeededLibrariesOf(copy))) {
    preload += preload.empty() ? runtime : ":" + runtime;
  }
  if (!preload.empty()) {
    ::setenv("LD_PRELOAD", Joined("LD_PRELOAD", preload, ':').c_str(), 1);
  }
  // The sanitizers add a dot and the process id to this path, so each reporting process gets its
  // own file; FirstReport therefore searches the directory and not one fixed name.
  const std::string log = "log_path=" + report_dir + "/report";
  // The module's leaks are the lifecycle checks' business.
  ::setenv("ASAN_OPTIONS",
           Appended("ASAN_OPTIONS", "detect_leaks=0:" + log).c_str(), 1);
  ::setenv("UBSAN_OPTIONS",
           Appended("UBSAN_OPTIONS", "print_stacktrace=1:" + log).c_str(), 1);
}

std::string StartInstrumented(const Check &check, const CheckContext &context,
                              int channel, int steps_fd) {
  // The channel must outlive the exec, which closes what is CLOEXEC.
  const int kept = ::fcntl(channel, F_DUPFD, 3);
  if (kept < 0) {
    return std::string("no channel: ") + std::strerror(errno);
  }
  std::string channels = std::to_string(kept);
  if (steps_fd >= 0) {
    // Duplicated for the same reason as the channel. If that fails the number is left out, and
    // RunHere then runs the check without a step board.
    const int kept_steps = ::fcntl(steps_fd, F_DUPFD, 3);
    if (kept_steps >= 0) {
      channels += ":" + std::to_string(kept_steps);
    }
  }
  PreloadSanitizers(context.checked_path, context.report_dir);

  std::vector<std::string> arguments = {
      "ventrik-host",       "validate", "--check",
      check.name,           "--seed",   std::to_string(context.seed),
      "--run-here",         channels,   "--checked",
      context.checked_path, "--",       context.module_name};
  // argv points into the strings of `arguments`, so that vector must not change or go away before
  // execv.
  std::vector<char *> argv;
  for (std::string &argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  // The sanitizers write their reports to files; what else they say goes
  // where the module's output goes.
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // The saved copy is closed by a successful exec, so the fresh process never holds it; it serves
  // only the way back below.
  const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (null >= 0) {
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ::execv("/proc/self/exe", argv.data());
  // Only a failed execv gets here. Standard error is put back, so that the caller goes on with the
  // one it had.
  if (saved >= 0) {
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  const std::string why = std::strerror(errno);
  ::close(kept);
  return "cannot start the instrumented copy: " + why;
}

void RunHere(const Check &check, const CheckContext &context,
             const std::string &channels) {
  // strtol leaves `rest` at the first character after the number: for "7:8" the channel is 7,
  // `rest` is at the colon and the steps are in descriptor 8; for "7" it is at the end and no
  // board is mapped.
  char *rest = nullptr;
  const int channel =
      static_cast<int>(std::strtol(channels.c_str(), &rest, 10));
  StepBoard *steps = nullptr;
  if (*rest == ':') {
    const int fd = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
    void *p = ::mmap(nullptr, sizeof(StepBoard), PROT_READ | PROT_WRITE,
                     MAP_SHARED, fd, 0);
    // A board that cannot be mapped does not stop the check; it runs with a null one.
    steps = p == MAP_FAILED ? nullptr : static_cast<StepBoard *>(p);
  }
  CheckRun run(context, channel, steps);
  check.body(run);
  // Must come before _exit, which ends the process without exit handlers or static destructors.
  run.Finish();
  ::_exit(0);
}

std::optional<SanitizerReport> SanitizerFinding(const CheckContext &context,
                                                const std::string &last_step) {
  // The report is read in one pass: first the headline, then the kind of access, then the first
  // stack. An overrun written from inside a host service is worded as that service call's;
  // everything else gets the general wording at the end.
  const std::string report = FirstReport(context.report_dir);
  if (report.empty()) {
    return std::nullopt;
  }
  std::istringstream lines(report);
  std::string what, access;
  bool in_host = false, in_stack = false;
  for (std::string line; std::getline(lines, line);) {
    if (what.empty()) {
      for (const char *marker :
           {"ERROR: AddressSanitizer: ", "runtime error: "}) {
        const std::size_t at = line.find(marker);
        if (at != std::string::npos) {
          what =
              std::string(marker).starts_with("ERROR")
                  ? "AddressSanitizer: " + line.substr(at + std::strlen(marker))
                  : "UBSan: " + line.substr(at + std::strlen(marker));
          // "==9==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x..." becomes
          // "AddressSanitizer: heap-buffer-overflow": what stands before the marker is dropped
          // above, and the address, which differs from run to run, here.
          const std::size_t address = what.find(" on ");
          if (address != std::string::npos) {
            what.resize(address);
          }
        }
      }
      continue;
    }
    if (access.empty() && (line.starts_with("WRITE of size") ||
                           line.starts_with("READ of size"))) {
      // "WRITE of size 61 at 0x... thread T0" is kept as "WRITE of size 61".
      access = line.substr(0, line.find(" at "));
      continue;
    }
    // The first stack: does it pass through a host service?
    const bool frame = line.find("    #") == 0;
    if (frame) {
      in_stack = true;
      if (line.find(" in Ts") != std::string::npos) {
        in_host = true;
      }
    } else if (in_stack) {
      // The first line after the frames ends the search. Later stacks tell where the memory was
      // allocated or freed, and a service's name there would not mean that it made the access.
      break;
    }
  }
  if (what.empty()) {
    what = "a sanitizer report";
  }
  const std::string found =
      Bounded(what) + (access.empty() ? "" : ", " + Bounded(access));
  // "TsGetUserFirst(limit 60) during PLUGPROCESS", as the field checks
  // name a service call.
  const std::size_t during = last_step.find(") during ");
  // `during` is the index of the closing bracket, so the step splits into "TsGetUserFirst(limit
  // 60)" and " during PLUGPROCESS", with "overran the module's buffer" put between them. A read
  // does not qualify, even inside a service.
  if (in_host && during != std::string::npos && access.starts_with("WRITE")) {
    return SanitizerReport{
        last_step.substr(0, during + 1) + " overran the module's buffer" +
            last_step.substr(during + 1) + " (" + found + ")",
        false};
  }
  // These words come before " on " in a headline such as "SEGV on unknown address", so the cut
  // above leaves them in place.
  const bool crash = what.find("SEGV") != std::string::npos ||
                     what.find("deadly signal") != std::string::npos ||
                     what.find("BUS") != std::string::npos;
  return SanitizerReport{
      found + (last_step.empty() ? "" : ", during: " + last_step), crash};
}

} // namespace validator
