// Many hosts on one board directory at once: every call is counted once.
// Each host is a separate ventrik-host process running a session of calls;
// where the machine allows it (root, and unshare -u), half of them run
// under another host name, as hosts on other machines sharing the
// directory would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/board_directory.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

bool CanRenameHosts() {
  return ::geteuid() == 0 &&
         std::system("unshare -u true >/dev/null 2>&1") == 0;
}

// The counts the windows of one session's output showed.
std::vector<long long> CountsShown(const std::string &output) {
  static const std::regex total(R"(^\| \| Total Calls : ([0-9]+) +\| \|$)");
  std::vector<long long> counts;
  std::istringstream lines(output);
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, match, total)) {
      counts.push_back(std::stoll(match[1].str()));
    }
  }
  return counts;
}

// Runs `host_count` sessions of `calls_each` calls at once on one board: each
// ends with status 0 (every call saved: none waited its bound out while
// others passed), and every caller was shown a count of its own.
void EveryCallIsCountedOnce(int host_count, int calls_each) {
  BoardDirectory board;
  std::string events;
  for (int i = 0; i < calls_each; ++i) {
    events += " -e 'call 1 --first Pat --last Lee' -e 'hangup 1'";
  }
  const bool rename_hosts = CanRenameHosts();
  if (!rename_hosts) {
    std::cout << "[   NOTE   ] every host runs under this machine's name: "
                 "another needs root and unshare -u\n";
  }
  const std::string program = std::string(VENTRIK_BUILD_DIR) + "/ventrik-host";
  std::vector<FILE *> hosts;
  for (int i = 0; i < host_count; ++i) {
    std::string command = "'" + program + "' session -C '" +
                          board.Path().string() + "'" + events + " 2>&1";
    if (rename_hosts && i % 2 == 1) {
      command = "unshare -u sh -c \"hostname other-machine-" +
                std::to_string(i) + " && exec \\\"\\$0\\\" \\\"\\$@\\\"\" " +
                command;
    }
    FILE *pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    hosts.push_back(pipe);
  }
  std::vector<long long> shown;
  for (FILE *pipe : hosts) {
    std::string output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      output.append(buffer, n);
    }
    EXPECT_EQ(::pclose(pipe), 0) << output;
    const std::vector<long long> counts = CountsShown(output);
    EXPECT_EQ(counts.size(), static_cast<std::size_t>(calls_each)) << output;
    shown.insert(shown.end(), counts.begin(), counts.end());
  }

  const int kCalls = host_count * calls_each;
  std::sort(shown.begin(), shown.end());
  std::vector<long long> expected(kCalls);
  for (int i = 0; i < kCalls; ++i) {
    expected[static_cast<std::size_t>(i)] = i + 1;
  }
  EXPECT_EQ(shown, expected) << "every caller was shown a number of its own";
  EXPECT_EQ(BoardDirectory::Read((board.Path() / "call_cnt.cfg").string()),
            std::to_string(kCalls) + ",\"Pat  Lee\"");
  EXPECT_THAT(board.Names(), ElementsAre("call_cnt.cfg", "call_cnt.cfg.lock"))
      << "no temporary file left";
}

TEST(CallCounterConcurrencyTest, EveryCallOfManyHostsIsCountedOnce) {
  EveryCallIsCountedOnce(8, 50);
}

// Many more waiters than cores, all at once: each waiter gets its turn.
TEST(CallCounterConcurrencyTest, SixtyFourHostsBackToBackAllGetTheirTurn) {
  EveryCallIsCountedOnce(64, 4);
}

} // namespace
