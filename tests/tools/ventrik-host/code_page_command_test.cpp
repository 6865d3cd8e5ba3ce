// A board's own code page, through the host program: a name given on the
// command line or in a script reaches the module as the code page's bytes,
// and the window, the trace and the record come back as the terminal's
// text; a name the code page cannot hold is refused.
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
using ::testing::Not;

// Follows caller and board names from the terminal's UTF-8 into the board's code page and back
// again. The record is compared as raw bytes, while the window and the trace are compared as
// UTF-8, so a conversion left out on either side shows up. The same --codepage must be given to
// each run on a board, since a later run reads the bytes an earlier one stored.
class CodePageCommandTest : public ::testing::Test {
protected:
  // Returns the path already quoted for the shell; for reading files back the tests build the
  // plain path from scratch_.
  std::string Board(const char *name) {
    return ShellWord((scratch_.Path() / name).string());
  }
  ScratchDirectory scratch_;
};

TEST_F(CodePageCommandTest, ANameRoundTripsThroughTheBoardsCodePage) {
  // bytes is the name as the record must hold it: the same letter is EB in 1252 and 89 in 437, and
  // UTF-8 leaves it unchanged.
  const struct {
    const char *code_page, *name, *bytes;
  } cases[] = {
      {"1252", "Zo\xc3\xab", "Zo\xeb"},
      {"437", "Zo\xc3\xab", "Zo\x89"},
      {"1251", "\xd0\x81\xd0\xb6", "\xa8\xe6"},
      {"UTF-8", "Zo\xc3\xab", "Zo\xc3\xab"},
  };
  for (const auto &c : cases) {
    // One board for each code page, so the count starts at 1 in each case.
    const std::string board = Board(c.code_page);
    const std::string options =
        " --dir " + board + " --codepage " + c.code_page;
    const HostRun first = Host("call --no-wait --trace --last '' --first " +
                               ShellWord(c.name) + options);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(Slurp(scratch_.Path() / c.code_page / "call_cnt.cfg"),
              std::string("1,\"") + c.bytes + "  \"")
        << c.code_page;
    EXPECT_THAT(first.output, HasSubstr(std::string("TsGetUserFirst(#1, "
                                                    "limit=60) -> \"") +
                                        c.name + "\""));
    EXPECT_THAT(first.output,
                HasSubstr(std::string("now holds: 1,\"") + c.name));
    // An escape in the output would mean that a byte was shown by its number and not as its
    // character.
    EXPECT_THAT(first.output, Not(HasSubstr("\\x")));

    // The next caller's window names the first, in a session too.
    const HostRun session = Host("session" + options + " -e 'call 2'");
    ASSERT_EQ(session.status, 0) << session.output;
    EXPECT_THAT(session.output,
                HasSubstr(std::string("| Last Caller : ") + c.name + "  "));
  }
}

TEST_F(CodePageCommandTest, AScriptIsReadAsUtf8AndConvertedToo) {
  const fs::path script = scratch_.Path() / "script";
  // The stream is a temporary, closed at the end of this statement, so the script is complete
  // before the host reads it.
  std::ofstream(script) << "call 4 --first \"Zo\xc3\xab\"\n"
                           "set 4 --user LAST=M\xc3\xbcller\n"
                           "expect 4 user LAST=M\xc3\xbcller\n";
  const HostRun run = Host("session --dir " + Board("b") + " --codepage 850 " +
                           ShellWord(script.string()));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("line 4: Zo\xc3\xab calls"));
  EXPECT_THAT(run.output, HasSubstr("1 of 1 expectations held"));
  // The record still has a blank last name, as LAST was set only after the call. In code page 850
  // the letter is byte 89.
  EXPECT_EQ(Slurp(scratch_.Path() / "b" / "call_cnt.cfg"), "1,\"Zo\x89  \"");
}

TEST_F(CodePageCommandTest, TextsTheCodePageCannotHoldAreRefusedByName) {
  const struct {
    std::string arguments, says;
  } cases[] = {
      {"call --codepage 866 --first 'Zo\xc3\xab'",
       "code page 866 cannot hold \"Zo\xc3\xab\""},
      {"call --codepage 437 --system-name 'Pay \xe2\x82\xac'",
       "code page 437 cannot hold \"Pay \xe2\x82\xac\""},
      {"session --codepage 1252 -e 'call 1 --last \xd0\x81'",
       "--event 1: code page 1252 cannot hold \"\xd0\x81\""},
      {"session --codepage 1252 -e 'call 1' -e 'set 1 --user LAST=\xd0\x81'",
       "--event 2: code page 1252 cannot hold \"LAST=\xd0\x81\""},
      {"session --codepage 1252 -e 'call 1' "
       "-e 'expect 1 window contains \xd0\x81'",
       "--event 2: code page 1252 cannot hold \"\xd0\x81\""},
      {"call --codepage latin1", "--codepage: wants one of UTF-8, 437, 850"},
  };
  for (const auto &c : cases) {
    const HostRun run = Host(c.arguments + " --dir " + Board("refused"));
    EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.says)) << c.arguments;
    // Some sessions here start with a valid call. That it left no record shows that the texts of
    // all events are checked before the first one runs.
    EXPECT_FALSE(fs::exists(scratch_.Path() / "refused" / "call_cnt.cfg"))
        << c.arguments;
  }
}

} // namespace
