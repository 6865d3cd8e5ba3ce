// The host program's "check-share" command on a local directory, which
// carries everything a shared board needs: alone and as two hosts at once,
// and beside hosts the test plays itself through their marks in the
// scratch directory, which stop or find the share unfit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class CheckShareCommandTest : public ::testing::Test {
protected:
  // The scratch directory a check makes, and a mark in it.
  fs::path Scratch() const { return scratch_.Path() / "ventrik-check-share"; }
  void Mark(const std::string &name) const {
    std::ofstream(Scratch() / name).flush();
  }
  // Waits until the check's own host has registered.
  void AwaitHost() const {
    for (int look = 0; look < 500; ++look) {
      std::error_code error;
      for (fs::directory_iterator entry(Scratch(), error), end;
           !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().rfind("host-", 0) == 0) {
          return;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the check never registered";
  }

  ScratchDirectory scratch_;
  std::string dir_ = ShellWord(scratch_.Path().string());
};

// One host can check only what one host sees: the verdict says what it
// did not check.
TEST_F(CheckShareCommandTest, ALocalDirectoryIsFitAndKeepsNothing) {
  const HostRun run = Host("check-share " + dir_);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Fit for a board on this host alone"));
  EXPECT_THAT(run.output, HasSubstr("between machines was NOT checked"));
  EXPECT_THAT(run.output, HasSubstr("a lock between hosts: not checked"));
  EXPECT_THAT(run.output, Not(HasSubstr("FAILED")));
  EXPECT_TRUE(fs::is_empty(scratch_.Path()));
}

// A board's record there without its lock file: the check says how to
// make it, and says nothing once it is there.
TEST_F(CheckShareCommandTest, ABoardWithoutItsLockFileIsNoted) {
  std::ofstream(scratch_.Path() / "call_cnt.cfg") << "41,\"Caller A\"";
  HostRun run = Host("check-share " + dir_);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("call_cnt.cfg has no call_cnt.cfg.lock"));
  EXPECT_THAT(run.output, HasSubstr("ventrik-host prepare-board "));
  const fs::path lock = scratch_.Path() / "call_cnt.cfg.lock";
  std::ofstream(lock).flush();
  fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);
  run = Host("check-share " + dir_);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("prepare-board")));
  EXPECT_THAT(run.output, Not(HasSubstr("Note:")));

  // Who else may give the lock file another name, which stops every save.
  fs::permissions(lock, fs::perms::group_read | fs::perms::group_write,
                  fs::perm_options::add);
  run = Host("check-share " + dir_);
  EXPECT_THAT(run.output, HasSubstr("call_cnt.cfg.lock another name (a hard "
                                    "link), which stops every save"));
  fs::create_hard_link(lock, scratch_.Path() / "elsewhere");
  run = Host("check-share " + dir_);
  EXPECT_THAT(run.output, HasSubstr("call_cnt.cfg.lock has other hard links"));
  fs::remove(scratch_.Path() / "elsewhere");
}

TEST_F(CheckShareCommandTest, TwoHostsAtOnceSeeEachOthersRecords) {
  auto other = std::async(std::launch::async, [&] {
    return Host("check-share --hosts 2 --rounds 50 " + dir_);
  });
  const HostRun first = Host("check-share --hosts 2 --rounds 50 " + dir_);
  const HostRun second = other.get();
  for (const HostRun &run : {first, second}) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("with 2 hosts at once"));
    EXPECT_THAT(run.output, HasSubstr("Fit for a board: "));
    EXPECT_THAT(run.output, HasSubstr("between 2 hosts at once"));
  }
  EXPECT_TRUE(fs::is_empty(scratch_.Path()));
}

// A check across hosts is fit only when every host finds it so: another
// host that stops, or that finds the share unfit, makes it NOT fit here.
TEST_F(CheckShareCommandTest, AnotherHostThatStopsOrFailsMakesItUnfit) {
  struct Case {
    const char *what;
    std::vector<std::string> marks; // what the other host got to say
    const char *said;
  };
  const Case cases[] = {
      {"stopped after it came", {"host-ghost-1"}, "one stopped"},
      {"found the share unfit",
       {"host-ghost-1", "ready-ghost-1", "done-ghost-1-0",
        "verdict-ghost-1-unfit"},
       "ghost-1 found the share NOT fit"},
  };
  for (const Case &c : cases) {
    auto run = std::async(std::launch::async, [&] {
      return Host("check-share --hosts 2 --rounds 5 --wait 2 " + dir_);
    });
    AwaitHost();
    for (const std::string &mark : c.marks) {
      Mark(mark);
    }
    const HostRun done = run.get();
    EXPECT_EQ(done.status, 1) << c.what << ": " << done.output;
    EXPECT_THAT(done.output, HasSubstr(c.said)) << c.what;
    EXPECT_EQ(done.output.find("found the share NOT fit"),
              done.output.rfind("found the share NOT fit"))
        << c.what << ": only the other host's verdict is heard";
    EXPECT_THAT(done.output, HasSubstr("NOT fit for a board")) << c.what;
    EXPECT_THAT(done.output,
                HasSubstr("\"A board directory shared between machines\""))
        << c.what << ": the README's section with the settings";
    if (c.marks.size() == 1) {
      EXPECT_FALSE(fs::exists(Scratch())) << "nobody else will remove it";
    }
    fs::remove_all(Scratch());
  }
}

// A scratch directory already there belongs to a check that runs, or to
// one that was stopped: a lone check never works in it, and a check of
// several hosts joins it only while its check is starting.
TEST_F(CheckShareCommandTest, AScratchDirectoryLeftOverIsNotTakenOver) {
  struct Case {
    const char *what;
    const char *hosts;
    std::vector<std::string> marks;
    bool made_long_ago;
    const char *said;
  };
  const Case cases[] = {
      {"any, one host", "1", {}, false, "is there already"},
      {"made by no host", "2", {}, false, "no host says it made it"},
      {"with its hosts",
       "2",
       {"made-a-1", "host-a-1", "host-b-2"},
       false,
       "has its 2 hosts already"},
      {"made long ago",
       "2",
       {"made-a-1", "host-a-1"},
       true,
       "longer than a host waits"},
  };
  for (const Case &c : cases) {
    fs::create_directory(Scratch());
    for (const std::string &mark : c.marks) {
      Mark(mark);
    }
    if (c.made_long_ago) {
      fs::last_write_time(Scratch() / "made-a-1",
                          fs::file_time_type::clock::now() -
                              std::chrono::minutes(5));
    }
    const HostRun run =
        Host("check-share --hosts " + std::string(c.hosts) + " " + dir_);
    EXPECT_EQ(run.status, 3) << c.what << ": " << run.output;
    EXPECT_THAT(run.output, HasSubstr("is there already")) << c.what;
    EXPECT_THAT(run.output, HasSubstr(c.said)) << c.what;
    std::size_t left = 0;
    for (const auto &entry : fs::directory_iterator(Scratch())) {
      (void)entry;
      ++left;
    }
    EXPECT_EQ(left, c.marks.size()) << c.what << ": nothing added or taken";
    fs::remove_all(Scratch());
  }
}

TEST_F(CheckShareCommandTest, NoDirectoryIsAClearError) {
  const HostRun run = Host("check-share " + dir_ + "/missing");
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_THAT(run.output, HasSubstr("no directory"));
}

} // namespace
