// The host program's "call" command, run as a sysop runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the built program's call command through the shell and checks its exit status, its printed
// window and the call_cnt.cfg record. Two runs share nothing but the board directory, so a count
// or a previous caller seen by the second run must have come through that record. The fixture only
// names the board directory, and a test that needs it beforehand creates it or puts a file in its
// place. Failures are told apart by status: 3 for a path that cannot be used, 1 for a file that is
// no usable module, 4 for a count not saved.
class CallCommandTest : public ::testing::Test {
protected:
  // Must stay declared before board_, whose initializer reads its path.
  ScratchDirectory scratch_;
  fs::path board_ = scratch_.Path() / "board";
};

TEST_F(CallCommandTest, TwoCallsCountUpAndShowThePreviousCaller) {
  // The quotes are for the shell: --middle '' passes an empty word, so the middle name is given
  // but blank.
  const std::string args = "call --dir " + board_.string() +
                           " --date 2026-07-04 --system-name 'Test Board'"
                           " --first Ann --middle '' --last Lee";
  HostRun first = Host(args);
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_THAT(first.output, HasSubstr("+- Welcome to Test Board -"));
  EXPECT_THAT(first.output, HasSubstr("| Today       : 07/04/2026 "));
  EXPECT_THAT(first.output, HasSubstr("| Total Calls : 1 "));
  EXPECT_THAT(first.output, HasSubstr("| Last Caller : No Caller "));
  EXPECT_THAT(first.output, HasSubstr("[ Continue ]"));
  // Host gives the command an empty standard input, and no prompt for a key may show then.
  EXPECT_THAT(first.output, ::testing::Not(HasSubstr("Press Enter")));

  // --first now stands twice on the command line and the later one wins, so this caller is Bo.
  HostRun second = Host(args + " --first Bo");
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_THAT(second.output, HasSubstr("| Total Calls : 2 "));
  EXPECT_THAT(second.output, HasSubstr("| Last Caller : Ann  Lee "));
  // The whole file is compared, so even a trailing newline would fail. The blank middle name keeps
  // both its separators, hence two spaces.
  EXPECT_EQ(Slurp(board_ / "call_cnt.cfg"), "2,\"Bo  Lee\"");
}

TEST_F(CallCommandTest, TheHandleVariantRecordsTheHandle) {
  HostRun run =
      Host("call " + std::string(VENTRIK_BUILD_DIR) +
           "/Ventrik-handle.so --dir " + board_.string() + " --handle sysop");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Slurp(board_ / "call_cnt.cfg"), "1,\"sysop\"");
}

// The demo caller stands in only when no part of a caller is given.
TEST_F(CallCommandTest, APartlyGivenCallerKeepsNoDemoParts) {
  HostRun run = Host("call --dir " + board_.string() + " --first Ann");
  EXPECT_EQ(run.status, 0) << run.output;
  // The missing middle and last names stay empty, which leaves the two separators after Ann.
  EXPECT_EQ(Slurp(board_ / "call_cnt.cfg"), "1,\"Ann  \"");
  run = Host("call --dir " + board_.string());
  EXPECT_EQ(Slurp(board_ / "call_cnt.cfg"), "2,\"Dana K Ryder\"");
}

TEST_F(CallCommandTest, AModuleThatCannotBeUsedIsAClearError) {
  struct Case {
    std::string module;
    const char *says;
    int status;
  } cases[] = {
      {board_.string() + "/none.so", "none.so is missing", 3},
      {board_.string(), "is a directory, not a file", 3},
      {"/dev/null", "is a device, not a file", 3},
      {std::string(VENTRIK_BUILD_DIR) + "/libTARSELW.so",
       "missing entry points: WEP, LIBMAIN", 1},
      {"/etc/hostname", "cannot use the module", 1},
  };
  // The second case needs board_ to be there as a directory; without this it would be reported as
  // missing.
  fs::create_directories(board_);
  for (const auto &c : cases) {
    HostRun run = Host("call " + c.module + " --dir " + board_.string());
    EXPECT_EQ(run.status, c.status) << c.module;
    EXPECT_THAT(run.output, HasSubstr(c.says)) << c.module;
  }
}

TEST_F(CallCommandTest, ABoardDirectoryThatCannotBeUsedIsAClearError) {
  { std::ofstream(board_.string()) << "a file"; }
  // The temporary stream above is closed at the end of its statement, so the file already blocks
  // the directory's name here.
  HostRun run = Host("call --dir " + board_.string());
  EXPECT_EQ(run.status, 3);
  EXPECT_THAT(run.output, HasSubstr("cannot work in"));
}

TEST_F(CallCommandTest, HelpNamesTheOptions) {
  HostRun run = Host("call --help");
  EXPECT_EQ(run.status, 0);
  for (const char *option :
       {"--dir", "--first", "--middle", "--last", "--handle", "--system-name",
        "--date", "--no-wait", "Exit status"}) {
    EXPECT_THAT(run.output, HasSubstr(option));
  }
}

// The caller still gets the window; the sysop is told, and the status
// says so.
TEST_F(CallCommandTest, ACountNotSavedIsSaidAndEndsWithStatus4) {
  fs::create_directories(board_);
  { std::ofstream(board_ / "call_cnt.cfg") << "41,\"Caller A\""; }
  // The old record stays readable, so the count can go on from 41 while the save fails.
  fs::permissions(board_ / "call_cnt.cfg", fs::perms::owner_read);
  HostRun run = Host("call --trace --dir " + board_.string());
  EXPECT_EQ(run.status, 4) << run.output;
  // The window shows 41 + 1 although that number never reaches the file.
  EXPECT_THAT(run.output, HasSubstr("| Total Calls : 42 "));
  EXPECT_THAT(run.output,
              HasSubstr("ventrik-host call: the count was not saved: "
                        "call_cnt.cfg: it is read-only\n"));
  EXPECT_THAT(run.output, HasSubstr("TsCaption(#1, \"Dorvane: call count not "
                                    "saved: call_cnt.cfg: it is read-only\")"));
  EXPECT_EQ(Slurp(board_ / "call_cnt.cfg"), "41,\"Caller A\"");
}

} // namespace
