/*
 * Runs the same program a second time, as a child that loads the instrumented copy, and turns what
 * happens to it into the parent's exit status. RunChecked plays both parts, and the environment
 * variable with the copy's path tells it which one it is in. The parent checks the copy, forks,
 * reads event names from a pipe until it closes, waits for the child and then looks for a report.
 * The child goes through RunChecked again after the exec, keeps its pipe end in events_fd and
 * names its events through CheckedEventBegins, which therefore has to come after RunChecked.
 */
#include "tools/ventrik-host/checked_run.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/validator/build_identity.h"
#include "tools/validator/check.h"
#include "tools/validator/instrumented_run.h"
#include "tools/validator/needed_libraries.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"

namespace ventrik_host {
namespace {

namespace fs = std::filesystem;

// What the parent tells the child: the copy to load, and where to say
// which event it is in.
constexpr char kCopyVariable[] = "VENTRIK_CHECKED_COPY";
constexpr char kEventsVariable[] = "VENTRIK_CHECKED_EVENTS";

int events_fd = -1; // the child's end of the parent's pipe

// Each argument in /proc/self/cmdline ends with a zero byte, so the text is cut at those and empty
// arguments survive: "host\0--dir\0\0" gives "host", "--dir" and "".
std::vector<std::string> OwnArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> arguments;
  std::size_t from = 0;
  for (std::size_t at = all.find('\0'); at != std::string::npos;
       at = all.find('\0', from)) {
    arguments.push_back(all.substr(from, at - from));
    from = at + 1;
  }
  return arguments;
}

// Runs in the forked child and never returns. The environment has to be complete before execv, as
// the new program and its loader read it from there. If execv fails, the child ends with 127.
[[noreturn]] void StartChild(const std::string &copy,
                             const std::string &reports, int events) {
  // Both pipe ends are close-on-exec, but a duplicate made with F_DUPFD is not. The 3 keeps it
  // clear of the standard streams.
  const int kept = ::fcntl(events, F_DUPFD, 3); // survives the exec
  ::setenv(kCopyVariable, copy.c_str(), 1);
  ::setenv(kEventsVariable, std::to_string(kept).c_str(), 1);
  validator::PreloadSanitizers(copy, reports);
  std::vector<std::string> arguments = OwnArguments();
  // argv points into the strings of arguments, which must stay alive and unchanged until execv.
  std::vector<char *> argv;
  for (std::string &argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  ::execv("/proc/self/exe", argv.data());
  ::_exit(127);
}

} // namespace

result::Result<std::string, int> RunChecked(const std::string &command,
                                            const std::string &module) {
  if (const char *copy = std::getenv(kCopyVariable)) {
    // The child: the runtimes must be there before the copy is loaded.
    if (::dlsym(RTLD_DEFAULT, "__asan_init") == nullptr) {
      return result::Unexpected(
          Fail(ExitStatus::kFailed, command,
               "--checked: the sanitizers' runtime is not loaded in this "
               "process (LD_PRELOAD was changed?)"));
    }
    // Copied before the variable is unset, since the pointer from getenv need not stay valid after
    // that.
    std::string checked = copy;
    if (const char *fd = std::getenv(kEventsVariable)) {
      // Close-on-exec is set again so that a program started from this process does not inherit
      // the pipe and keep the parent waiting for its end.
      events_fd = std::atoi(fd);
      ::fcntl(events_fd, F_SETFD, FD_CLOEXEC);
    }
    ::unsetenv(kCopyVariable);
    ::unsetenv(kEventsVariable);
    return checked;
  }

  const std::string copy = validator::CheckedCopyBeside(module);
  if (copy.empty()) {
    return result::Unexpected(
        Fail(ExitStatus::kUnusableFile, command,
             "--checked: no instrumented copy " +
                 validator::CheckedCopyName(module) +
                 " beside the module (ventrik_add_plugin builds it with "
                 "GCC)"));
  }
  if (const std::string why = validator::CopyMismatch(module, copy);
      !why.empty()) {
    return result::Unexpected(
        Fail(ExitStatus::kUnusableFile, command, "--checked: " + why));
  }
  if (validator::SanitizerRuntimes(validator::NeededLibrariesOf(copy))
          .empty()) {
    return result::Unexpected(
        Fail(ExitStatus::kUnusableFile, command,
             "--checked: " + copy + " is built with no sanitizer"));
  }
  const char *temp = std::getenv("TMPDIR");
  // mkdtemp replaces the six X in place, so from there on this is the real directory name. An
  // empty TMPDIR counts as unset and gives /tmp.
  std::string reports =
      std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") +
      "/ventrik-checked-XXXXXX";
  int events[2];
  if (::mkdtemp(reports.data()) == nullptr || ::pipe2(events, O_CLOEXEC) != 0) {
    return result::Unexpected(
        Fail(ExitStatus::kUnusableFile, command,
             std::string("--checked: no scratch for the copy's reports: ") +
                 std::strerror(errno)));
  }
  // A failed fork is not reported at once: with the write end closed the loop below ends
  // immediately, waitpid is skipped, the scratch directory is removed, and then the failure is
  // told.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(events[0]);
    StartChild(copy, reports, events[1]);
  }
  ::close(events[1]);
  // The last event the child began is the one a report is about.
  std::string said, last;
  char buffer[4096];
  // Reads until every write end is closed, which is why the parent closes its own first. Emptying
  // the pipe before waitpid also keeps the child from blocking on a full one.
  for (;;) {
    const ssize_t got = ::read(events[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    said.append(buffer, static_cast<std::size_t>(got));
    // One read may bring several events or part of one. After "the ca" nothing is taken; once
    // "ll\n" follows, last becomes "the call" and said is empty again.
    for (std::size_t end = said.find('\n'); end != std::string::npos;
         end = said.find('\n')) {
      last = said.substr(0, end);
      said.erase(0, end + 1);
    }
  }
  ::close(events[0]);
  int status = 0;
  while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  validator::CheckContext context;
  context.report_dir = reports;
  // The report must be read before its directory is removed.
  const auto finding = validator::SanitizerFinding(context, "");
  std::error_code ec;
  fs::remove_all(reports, ec);
  const std::string where = last.empty() ? "" : last + ": ";
  if (child < 0) {
    return result::Unexpected(
        Fail(ExitStatus::kFailed, command,
             "--checked: cannot start the instrumented copy"));
  }
  // A finding comes before the signal and the exit status, because it tells why the child ended
  // and they only tell how.
  if (finding) {
    return result::Unexpected(Fail(ExitStatus::kFailed, command,
                                   where + "the instrumented copy " + copy +
                                       " found " + finding->finding));
  }
  if (WIFSIGNALED(status)) {
    return result::Unexpected(Fail(ExitStatus::kFailed, command,
                                   where + "the instrumented copy " + copy +
                                       " ended by signal " +
                                       std::to_string(WTERMSIG(status))));
  }
  // An ordinary end is handed on unchanged, 0 included, so a good run also leaves through
  // Unexpected.
  return result::Unexpected(WIFEXITED(status) ? WEXITSTATUS(status)
                                              : ToInt(ExitStatus::kFailed));
}

void CheckedEventBegins(const std::string &where) {
  if (events_fd < 0) {
    return;
  }
  // The newline completes the event; the parent takes no name without one.
  const std::string line = where + "\n";
  // A parent that is gone hears nothing; the run goes on.
  [[maybe_unused]] const ssize_t written =
      ::write(events_fd, line.data(), line.size());
}

} // namespace ventrik_host
