// "probe" and "session" as a sysop runs them: the board and the caller
// options of "call", and what a module said about a call reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"
#include "tools/hosting/entry_point_id.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class BoardCommandsTest : public ::testing::Test {
protected:
  ScratchDirectory scratch_;
  fs::path board_ = scratch_.Path() / "board";
  std::string dir_ = " --dir " + ShellWord(board_.string());
};

// The probe calls every entry point, each once, and plays the demo caller
// on the demo board unless told otherwise, as "call" does.
TEST_F(BoardCommandsTest, ProbeCallsEveryEntryPointAsTheCallerGiven) {
  struct Case {
    std::string options;
    const char *record;
  } cases[] = {
      {"", "1,\"Dana K Ryder\""},
      {" --first Ann --last Lee --id 7", "2,\"Ann  Lee\""},
      {" --date 2026-07-04 --system-name 'Other Board'", "3,\"Dana K Ryder\""},
  };
  for (const Case &c : cases) {
    HostRun run = Host("probe" + dir_ + c.options);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Slurp(board_ / "call_cnt.cfg"), c.record) << c.options;
    for (const hosting::EntryPointId id : hosting::kEntryPointIds) {
      const std::string call = std::string("\n") + EntryPointName(id) + "(";
      const std::size_t at = run.output.find(call);
      EXPECT_NE(at, std::string::npos) << call;
      EXPECT_EQ(run.output.find(call, at + 1), std::string::npos) << call;
    }
    // The caller arrives as in every call: the new object is told who is on.
    EXPECT_THAT(run.output, ::testing::ContainsRegex(
                                "\nPLUGTYPE\\(slot, title\\) +-> [^\n]*"
                                "\n  announced: PLUGBROADCAST\\(slot, "
                                "all-here of 0\\) -> 1\n"));
  }
  EXPECT_EQ(Host("probe" + dir_ + " --date 2026-02-30").status, 2);
}

// Every caller still gets the window; the sysop is told, in its place in
// the session, and the status says so.
TEST_F(BoardCommandsTest, SessionSaysACountNotSavedAndEndsWithStatus4) {
  fs::create_directories(board_);
  { std::ofstream(board_ / "call_cnt.cfg") << "41,\"Caller A\""; }
  fs::permissions(board_ / "call_cnt.cfg", fs::perms::owner_read);
  HostRun run = Host("session" + dir_ +
                     " -e 'call 1 --first Ann' -e 'call 2 --first Bob'");
  EXPECT_EQ(run.status, 4) << run.output;
  EXPECT_THAT(run.output, HasSubstr("line 2: the count was not saved: "
                                    "call_cnt.cfg: it is read-only\n"));
  EXPECT_THAT(run.output, HasSubstr("line 2: shows a window\n"));
  EXPECT_EQ(Slurp(board_ / "call_cnt.cfg"), "41,\"Caller A\"");

  fs::permissions(board_ / "call_cnt.cfg", fs::perms::owner_all);
  run = Host("session" + dir_ + " -e 'call 1 --first Ann'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, ::testing::Not(HasSubstr("not saved")));
}

// A count saved with something to know (here a record whose hard link
// keeps the old count) is said for its line too, and the status stays 0.
TEST_F(BoardCommandsTest, SessionSaysACountSavedButForItsLine) {
  fs::create_directories(board_);
  { std::ofstream(board_ / "call_cnt.cfg") << "41,\"Caller A\""; }
  fs::create_hard_link(board_ / "call_cnt.cfg", board_ / "other.cfg");
  HostRun run = Host("session" + dir_ +
                     " -e 'call 1 --first Ann' -e 'call 2 --first Bob'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output,
              HasSubstr("line 1: the count was saved, but call_cnt.cfg had 1 "
                        "other hard link(s), which keep the old count; share "
                        "a record through a symbolic link instead\n"));
  EXPECT_THAT(run.output, ::testing::Not(HasSubstr("line 2: the count was")));
}

} // namespace
