// One check in a child process with a time limit, so a crash or a hang is a
// result.
#include "tools/validator/child_process.h"

#include <fcntl.h>
#include <linux/memfd.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "tools/validator/instrumented_run.h"
#include "tools/validator/interruption.h"
#include "tools/validator/stray_processes.h"

namespace validator {

void CheckRun::Send(char kind, std::string_view text) noexcept {
  // One write per message: the parent may be the only one left to tell.
  std::string line(1, kind);
  line += ' ';
  for (char c : text) {
    line += (c == '\n' || c == '\r') ? ' ' : c;
  }
  line += '\n';
  const char *p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t n = ::write(channel_, p, left);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void CheckRun::Step(std::string_view what) noexcept {
  if (steps_ == nullptr) {
    Send('S', what);
    return;
  }
  const std::size_t n = std::min(what.size(), StepBoard::kCapacity);
  steps_->length = 0;
  std::memcpy(steps_->text, what.data(), n);
  steps_->length = n;
}

namespace {

using Clock = std::chrono::steady_clock;

// A StepBoard both sides of a fork see, in a memory file that a fresh
// program started in the child can map too (instrumented_run.h); null if
// none can be made.
class SharedStepBoard {
public:
  SharedStepBoard() {
    fd_ = static_cast<int>(
        ::syscall(SYS_memfd_create, "ventrik-steps", MFD_CLOEXEC));
    if (fd_ >= 0 && ::ftruncate(fd_, sizeof(StepBoard)) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    void *p = ::mmap(nullptr, sizeof(StepBoard), PROT_READ | PROT_WRITE,
                     MAP_SHARED | (fd_ < 0 ? MAP_ANONYMOUS : 0), fd_, 0);
    board_ = p == MAP_FAILED ? nullptr : static_cast<StepBoard *>(p);
  }
  ~SharedStepBoard() {
    if (board_ != nullptr) {
      ::munmap(board_, sizeof(StepBoard));
    }
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  // The memory file, or -1.
  int fd() const noexcept { return board_ != nullptr ? fd_ : -1; }
  SharedStepBoard(const SharedStepBoard &) = delete;
  SharedStepBoard &operator=(const SharedStepBoard &) = delete;

  StepBoard *get() const noexcept { return board_; }
  // The last step, once the child has ended.
  std::string Text() const {
    if (board_ == nullptr) {
      return {};
    }
    std::string text(board_->text,
                     std::min(board_->length, StepBoard::kCapacity));
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
  }

private:
  int fd_ = -1;
  StepBoard *board_ = nullptr;
};

[[noreturn]] void RunChild(const Check &check, const CheckContext &context,
                           int channel, StepBoard *steps, int steps_fd,
                           pid_t parent) {
  Interruption::ForgetInChild();
  ::setpgid(0, 0);
  // In a group of its own the child would not see the terminal's Ctrl-C;
  // it goes when the validator goes.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) {
    ::_exit(1);
  }
  // Whatever the module prints must not garble the report.
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  CheckRun run(context, channel, steps);
  // A module may write where it stands or where temporary files go; let
  // both be scratch directories.
  for (const char *name : {"TMPDIR", "TMP", "TEMP"}) {
    ::setenv(name, context.temp_dir.c_str(), 1);
  }
  if (::getpgrp() != ::getpid()) {
    // The group is killed after the check; it must be the module's alone.
    run.Skip("cannot have a process group of its own");
  } else if (::chdir(context.work_dir.c_str()) != 0) {
    run.Skip("cannot enter " + context.work_dir + ": " + std::strerror(errno));
  } else if (check.instrumented && !context.checked_path.empty()) {
    // Comes back only when the copy cannot be run: the module instead.
    run.Note(StartInstrumented(check, context, channel, steps_fd));
    check.body(run);
  } else {
    check.body(run);
  }
  run.Finish();
  // No exit handlers: they belong to the parent, and a leak check at exit
  // would judge the module's leaks, which are the checks' business.
  ::_exit(0);
}

// Collects the child's messages as lines.
class Transcript {
public:
  explicit Transcript(CheckReport &report) : report_(report) {}

  void Add(const char *data, std::size_t size) {
    pending_.append(data, size);
    std::size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
      Line(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }
  bool Finished() const noexcept { return finished_; }
  bool Failed() const noexcept { return failed_; }
  bool Skipped() const noexcept { return skipped_; }

private:
  void Line(const std::string &line) {
    if (line.size() < 2) {
      return;
    }
    std::string text = line.substr(2);
    switch (line[0]) {
    case 'S':
      report_.last_step = std::move(text);
      break;
    case 'N':
      report_.notes.push_back(std::move(text));
      break;
    case 'F':
      failed_ = true;
      report_.findings.push_back(std::move(text));
      break;
    case 'K':
      skipped_ = true;
      report_.findings.push_back(std::move(text));
      break;
    case 'E':
      finished_ = true;
      break;
    default:
      break;
    }
  }

  CheckReport &report_;
  std::string pending_;
  bool finished_ = false, failed_ = false, skipped_ = false;
};

// Reads what is there; false once the pipe is closed or broken.
bool Drain(int fd, Transcript &transcript) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      transcript.Add(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    return n < 0 && errno == EAGAIN;
  }
}

std::string Ending(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char *abbrev = ::sigabbrev_np(sig);
    return std::string("killed by ") +
           (abbrev ? std::string("SIG") + abbrev : std::to_string(sig)) + " (" +
           ::strsignal(sig) + ")";
  }
  if (WIFEXITED(status)) {
    return "exited with status " + std::to_string(WEXITSTATUS(status)) +
           " before the check finished";
  }
  return "ended before the check finished";
}

} // namespace

CheckReport RunInChild(const Check &check, const CheckContext &context,
                       std::chrono::milliseconds time_limit) {
  CheckReport report;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    report.outcome = Outcome::kSkipped;
    report.findings.push_back(std::string("no pipe: ") + std::strerror(errno));
    return report;
  }
  // Before the fork, so that nothing the module starts can get away.
  const StrayWatch strays_watch;
  const SharedStepBoard steps;
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    report.outcome = Outcome::kSkipped;
    report.findings.push_back(std::string("no child: ") + std::strerror(errno));
    return report;
  }
  if (pid == 0) {
    ::close(fds[0]);
    RunChild(check, context, fds[1], steps.get(), steps.fd(), parent);
  }
  ::close(fds[1]);
  // Both sides set the group, so the kill below reaches it whoever runs
  // first.
  ::setpgid(pid, pid);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  // Without pidfds the closed pipe tells that the child is gone.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));

  Transcript transcript(report);
  const auto deadline = Clock::now() + time_limit;
  bool pipe_open = true;
  bool exited = false;
  while (!exited) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      break;
    }
    pollfd polled[3] = {{pipe_open ? fds[0] : -1, POLLIN, 0},
                        {pidfd, POLLIN, 0},
                        {Interruption::WakeFd(), POLLIN, 0}};
    const int ready =
        ::poll(polled, 3,
               static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    if (Interruption::Signal() != 0) {
      report.interrupted = true;
      break;
    }
    if (ready < 0 && errno != EINTR) {
      break;
    }
    if (pipe_open && (polled[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      pipe_open = Drain(fds[0], transcript);
    }
    exited = (pidfd >= 0) ? (polled[1].revents & POLLIN) != 0 : !pipe_open;
  }

  int status = 0;
  if (!exited) {
    ::kill(pid, SIGKILL);
  }
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Whatever the module started may outlive the child, in its group or
  // not; none of it may run on after the check.  The group is the child's
  // own (it checks that before the body runs), so its kill reaches
  // nothing else.
  const std::vector<std::string> strays = strays_watch.Running();
  ::kill(-pid, SIGKILL);
  strays_watch.KillAll();
  if (pipe_open) {
    Drain(fds[0], transcript);
  }
  ::close(fds[0]);
  if (pidfd >= 0) {
    ::close(pidfd);
  }
  if (std::string step = steps.Text(); !step.empty()) {
    report.last_step = std::move(step);
  }

  std::optional<SanitizerReport> sanitized;
  if (check.instrumented && !context.checked_path.empty() &&
      !report.interrupted) {
    sanitized = SanitizerFinding(context, report.last_step);
  }
  if (report.interrupted) {
    report.outcome = Outcome::kSkipped;
    report.ending = "interrupted; killed";
  } else if (sanitized) {
    // The sanitizer ended the child: its report says why.
    if (sanitized->crash) {
      report.outcome = Outcome::kCrashed;
      report.ending = sanitized->finding;
      report.last_step.clear(); // named in the finding
    } else {
      report.outcome = Outcome::kFailed;
      report.findings.push_back(sanitized->finding);
    }
  } else if (!exited) {
    report.outcome = Outcome::kTimedOut;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f",
                  static_cast<double>(time_limit.count()) / 1000);
    report.ending = std::string("no answer within ") + seconds + " s; killed";
  } else if (!transcript.Finished() || !WIFEXITED(status) ||
             WEXITSTATUS(status) != 0) {
    report.outcome = Outcome::kCrashed;
    report.ending = Ending(status);
  } else if (transcript.Failed()) {
    report.outcome = Outcome::kFailed;
  } else if (transcript.Skipped()) {
    report.outcome = Outcome::kSkipped;
  } else {
    report.outcome = Outcome::kPassed;
  }
  if (!strays.empty()) {
    std::string names;
    for (const std::string &stray : strays) {
      names += names.empty() ? stray : ", " + stray;
    }
    report.findings.push_back("left " + std::to_string(strays.size()) +
                              (strays.size() == 1 ? " process" : " processes") +
                              " running, now killed: " + names);
    if (!IsFailure(report.outcome)) {
      report.outcome = Outcome::kFailed;
    }
  }
  return report;
}

} // namespace validator
