// "ventrik-host validate" told to stop while a check runs: by a signal, or
// by the reader of its output going away.  It ends by that signal, with
// no scratch directory and no process of the module's left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

std::string BuildPath(const std::string &file) {
  return std::string(VENTRIK_BUILD_DIR) + "/" + file;
}

// The processes this one has below it: what the validator left is
// reparented here while the test is the reaper of orphans.
std::vector<pid_t> LiveChildren() {
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::vector<pid_t> out;
  for (const auto &task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream list(task.path() / "children");
    for (pid_t pid; list >> pid;) {
      out.push_back(pid);
    }
  }
  return out;
}

// The validator, started with its output into a pipe and TMPDIR in the
// test's scratch directory.
struct Validator {
  pid_t pid = -1;
  int output = -1;
};

Validator Start(const std::string &temp, std::vector<std::string> arguments) {
  int fds[2];
  if (::pipe(fds) != 0) {
    return {};
  }
  const std::string program = BuildPath("ventrik-host");
  arguments.insert(arguments.begin(), {program, "validate"});
  std::vector<char *> argv;
  for (std::string &argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::setenv("TMPDIR", temp.c_str(), 1);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') {
    line += c;
  }
  return line;
}

// Whether `pid` has a child process of its own yet.
bool HasChildren(pid_t pid) {
  std::ifstream list("/proc/" + std::to_string(pid) + "/task/" +
                     std::to_string(pid) + "/children");
  pid_t child;
  return static_cast<bool>(list >> child);
}

class InterruptionTest : public ::testing::Test {
protected:
  void SetUp() override { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  void TearDown() override {
    for (pid_t stray : LiveChildren()) {
      ::kill(stray, SIGKILL);
    }
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  // The validator's end, and what it left.
  void ExpectEndedCleanlyBy(const Validator &validator, int signal) {
    int status = 0;
    ASSERT_EQ(::waitpid(validator.pid, &status, 0), validator.pid);
    ::close(validator.output);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
        << "status " << status;
    EXPECT_TRUE(fs::is_empty(temp_.Path())) << "the scratch is left";
    EXPECT_TRUE(LiveChildren().empty()) << "the module's process is left";
  }

  ScratchDirectory temp_;
};

class SignalTest : public InterruptionTest,
                   public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, EndsByItWithNothingLeft) {
  // The check's child hangs in the module until it is killed.
  const Validator validator = Start(
      temp_.Path().string(), {BuildPath("broken-hang-in-receive.so"), "--check",
                              "boundaries", "--timeout", "3600"});
  ASSERT_GT(validator.pid, 0);
  EXPECT_NE(ReadLine(validator.output).find("validating "), std::string::npos);
  while (!HasChildren(validator.pid)) {
    ::usleep(1000);
  }
  ::kill(validator.pid, GetParam());
  ExpectEndedCleanlyBy(validator, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto &info) {
                           return std::string("SIG") +
                                  ::sigabbrev_np(info.param);
                         });

TEST_F(InterruptionTest, AClosedOutputEndsTheRunBySigpipe) {
  const Validator validator =
      Start(temp_.Path().string(), {BuildPath("Ventrik.so"), "--level", "3"});
  ASSERT_GT(validator.pid, 0);
  EXPECT_NE(ReadLine(validator.output).find("validating "), std::string::npos);
  ::close(validator.output);
  ExpectEndedCleanlyBy(Validator{validator.pid, -1}, SIGPIPE);
}

} // namespace
