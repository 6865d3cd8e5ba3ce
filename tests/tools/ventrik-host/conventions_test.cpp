// What every command of the host program keeps: one table of exit
// statuses, a missing file called missing, the same options in "call" and
// "session", and no outside text that reaches the terminal raw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"
#include "tools/hosting/terminal_text.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the built host program with many command lines and holds each run to rules that all
// commands share: the exit status, the wording of errors, bounded quoting and output a terminal
// can show. Most tests are a table of arguments with the expected status or a piece of the output,
// walked by one loop, so a new option or command usually means a new row. The fixture supplies a
// scratch directory and quotes names in it for the shell. Runs within one test share that
// directory, and a board left there by one run is seen by the next.
class HostProgramTest : public ::testing::Test {
protected:
  // A shell word for a name in the scratch directory.
  std::string In(const std::string &name) const {
    // Quoting matters here: some tests pass names that hold control bytes.
    return ShellWord(scratch_ / name);
  }
  // GoogleTest builds a new fixture for each test, so files made here never reach another test.
  ScratchDirectory scratch_;
};

TEST_F(HostProgramTest, EveryCommandKeepsTheExitStatusTable) {
  { std::ofstream(scratch_ / "text.so") << "no module"; }
  { std::ofstream(scratch_ / "open.session") << "call 1 --first \"Ann\n"; }
  { std::ofstream(scratch_ / "file") << "a file"; }
  // Status 2 is for arguments or script text that cannot be understood, 3 for a file or directory
  // that is missing or of the wrong kind, 1 for a file that was read but is no usable module. The
  // same text.so therefore gives 1 where nosuch.so gives 3. The date row takes the first day past
  // the accepted range.
  struct Case {
    std::string arguments;
    int status;
    const char *says;
  } cases[] = {
      {"frobnicate", 2,
       "\"frobnicate\" is no command; the commands are: "
       "call, probe, validate, session, version"},
      {"", 2, "a command is required"},
      {"call --date garbage", 2, "--date: wants a day"},
      {"call --date ''", 2, "not \"\""},
      {"call --date 2106-02-08", 2, "from 1970-01-01 to 2106-02-07"},
      {"call --slot x", 2, "--slot"},
      {"session --frob", 2, "--frob"},
      {"session " + In("open.session"), 2, "open.session:1: a quote"},
      {"session -e 'dial 1'", 2, "dial"},
      {"version " + In("nosuch.so"), 3, "nosuch.so is missing"},
      {"probe " + In("nosuch.so"), 3, "nosuch.so is missing"},
      {"validate " + In("nosuch.so"), 3, "nosuch.so is missing"},
      {"call -m " + In("nosuch.so"), 3, "nosuch.so is missing"},
      {"session -e 'call 1' -m " + In("nosuch.so"), 3, "nosuch.so is missing"},
      {"session " + In("nosuch.session"), 3, "nosuch.session is missing"},
      {"session " + ShellWord(scratch_.Path().string()), 3, "is a directory"},
      {"probe /dev/null", 3, "/dev/null is a device"},
      {"call --dir " + In("file"), 3, "cannot work in the board directory"},
      {"session -e 'call 1' --dir " + In("file"), 3,
       "cannot work in the board directory"},
      {"check-share " + In("nosuch"), 3, "no directory"},
      {"prepare-board " + In("nosuch"), 3, "no directory"},
      {"version " + In("text.so"), 1, "has no version resource"},
      {"probe " + In("text.so"), 1, "cannot use the module"},
  };
  for (const Case &c : cases) {
    const HostRun run = Host(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.says)) << c.arguments;
  }
}

// A bad option or event is said in the program's own words, with the
// range a number may take; none of the argument library's phrases show.
TEST_F(HostProgramTest, UsageErrorsSayWhatIsWrongInTheProgramsWords) {
  const struct {
    std::string arguments;
    const char *says;
  } cases[] = {
      {"call --slot -1",
       "--slot: wants a whole number from 0 to 65535, not \"-1\""},
      {"call --line 70000", "--slot: wants a whole number from 0 to 65535"},
      {"call --id abc", "--id: wants a whole number from -2147483648 to "
                        "4294967295, not \"abc\""},
      {"call --adult-age 256",
       "--adult-age: wants a whole number from 0 to 255"},
      {"call --page-from 1441",
       "--page-from: wants a whole number from 0 to 1440"},
      {"call --frist Ann", "\"--frist\" is no option"},
      {"call a.so b.so", "\"b.so\" is one word too many"},
      {"call a.so --module a.so", "the module is named twice"},
      {"session", "nothing to run: name a script"},
      {"session --max-lines 0 -e 'call 1'",
       "--max-lines: wants a whole number from 1 to 2000"},
      {"session --max-lines 2 -e 'call 1' -e 'call 2' -e 'hangup 1' "
       "-e 'call 3' -e 'call 4'",
       "--event 5: the call on line 4 would be caller 3 on at once, more "
       "than --max-lines 2"},
      {"session -e 'cal 1'",
       "--event 1: \"cal\" is no event; the events are: call, hangup"},
      {"session -e 'call 1 --frist Ann'",
       "--event 1: call: \"--frist\" is no option of call: \"call 1 --frist "
       "Ann\""},
      {"session -e 'call one'",
       "--event 1: call: line: wants a whole number from 0 to 65535, not "
       "\"one\""},
      {"session -e 'hangup 1 2'", "hangup: \"2\" is one word too many"},
  };
  for (const auto &c : cases) {
    // The board option comes last, so a row that wrongly got past its arguments would still work
    // inside the scratch directory.
    const HostRun run = Host(c.arguments + " --dir " + In("board"));
    EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.says)) << c.arguments;
    // The match is case-sensitive, so "INT" catches a type name in capitals but not ordinary words
    // such as "hint".
    for (const char *library_words :
         {"Could not convert", "not in range", "not expected",
          "A subcommand is required", "INT"}) {
      EXPECT_THAT(run.output, Not(HasSubstr(library_words))) << c.arguments;
    }
  }
}

// Every way to set a caller's name part or a board text takes the host
// record's size for it, and a refusal quotes a bounded prefix.
TEST_F(HostProgramTest, EveryWayToSetAFieldTakesItsRecordsSize) {
  // Far longer than any field and than the 1000-byte limit on the output below, so a message that
  // echoed the whole value would fail.
  const std::string name(100000, 'a');
  const struct {
    std::string arguments;
    const char *says;
  } cases[] = {
      {"call --first " + name, "--first: FIRST holds at most 20 characters"},
      {"call --middle " + name, "--middle: MIDDLE holds at most 20"},
      {"call --last " + name, "--last: LAST holds at most 20"},
      {"probe --handle " + name, "--handle: HANDLE holds at most 20"},
      {"call --user FIRST=" + name, "--user: FIRST holds at most 20"},
      {"session -e " + ShellWord("call 1 --first " + name),
       "FIRST holds at most 20"},
      {"call --system-name " + name,
       "--system-name: SYSTEMNAME holds at most 80"},
      {"call --time-zone " + name, "--time-zone: TIMEZONE holds at most 80"},
      {"call --credit-card " + name, "CREDITCARD holds at most 200"},
  };
  for (const auto &c : cases) {
    const HostRun run = Host(c.arguments + " --dir " + In("board"));
    // Failure messages show just the first 40 characters of the arguments, which are enough to
    // name the option.
    EXPECT_EQ(run.status, 2) << c.arguments.substr(0, 40);
    EXPECT_THAT(run.output, HasSubstr(c.says)) << c.arguments.substr(0, 40);
    EXPECT_LT(run.output.size(), 1000u) << c.arguments.substr(0, 40);
  }
  // At the limit each is taken.
  const HostRun run =
      Host("call --no-wait --first " + std::string(20, 'b') +
           " --system-name " + std::string(80, 'c') + " --dir " + In("board"));
  // Exactly 20 and 80 characters must pass, which catches a limit that is off by one.
  EXPECT_EQ(run.status, 0) << run.output;
}

// version takes several files, one block each; one it cannot read is
// said, the others are still printed, and the status is the gravest.
TEST_F(HostProgramTest, VersionPrintsABlockForEachFile) {
  const std::string built = std::string(VENTRIK_BUILD_DIR) + "/";
  const std::string both = ShellWord(built + "Ventrik.so") + " " +
                           ShellWord(built + "Ventrik-handle.so");
  HostRun run = Host("version " + both);
  EXPECT_EQ(run.status, 0) << run.output;
  const std::size_t first =
      run.output.find("Version resource of " + built + "Ventrik.so (");
  // The leading line feeds require a blank line between the two blocks.
  const std::size_t second = run.output.find("\n\nVersion resource of " +
                                             built + "Ventrik-handle.so (");
  EXPECT_NE(first, std::string::npos) << run.output;
  // Needed besides the order check: npos is the largest size_t, so a missing second block would
  // still compare as later than the first.
  EXPECT_NE(second, std::string::npos) << run.output;
  EXPECT_LT(first, second);

  // The missing file comes first, so finding the last file's block shows that the command went on
  // after the failure, and two good files do not lower the status from 3.
  run = Host("version " + In("nosuch.so") + " " + both);
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_THAT(run.output, HasSubstr("nosuch.so is missing"));
  EXPECT_THAT(run.output, HasSubstr("Ventrik-handle.so ("));
}

// A script line of a megabyte of NULs is named by a bounded prefix.
TEST_F(HostProgramTest, ABadLineIsQuotedByABoundedPrefix) {
  { std::ofstream(scratch_ / "nuls.session") << std::string(1 << 20, '\0'); }
  const HostRun run = Host("session " + In("nuls.session"));
  EXPECT_EQ(run.status, 2) << run.output.substr(0, 200);
  EXPECT_THAT(run.output, HasSubstr("nuls.session:1: "));
  EXPECT_LT(run.output.size(), 1000u);
}

// call says which module it loaded, as session does.
TEST_F(HostProgramTest, CallNamesTheModuleItLoaded) {
  const std::string module = std::string(VENTRIK_BUILD_DIR) + "/Ventrik.so";
  // The module is given as a plain word here, without -m or --module.
  const HostRun run =
      Host("call --no-wait --dir " + In("named") + " " + ShellWord(module));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("module " + module + "\n"));
}

// Each --help (and `help COMMAND`) ends with the statuses that command can
// end with, and speaks of values in the program's words.
TEST_F(HostProgramTest, EveryHelpEndsWithItsOwnStatuses) {
  // The empty command stands for the program itself, whose help lists status 4 because some of its
  // commands can end with it.
  const struct {
    const char *command;
    bool ends_with_4;
  } cases[] = {{"", true},
               {"call", true},
               {"session", true},
               {"probe", false},
               {"validate", false},
               {"version", false},
               {"check-share", false},
               {"prepare-board", false}};
  for (const auto &c : cases) {
    const std::string command = c.command;
    // For "call" this asks "call --help" and "help call"; for the empty command "--help" and "help
    // ".
    for (const std::string &asked :
         {command + (command.empty() ? "" : " ") + "--help",
          "help " + command}) {
      const HostRun run = Host(asked);
      EXPECT_EQ(run.status, 0) << asked;
      EXPECT_THAT(run.output,
                  HasSubstr("Exit status:\n  0  done\n  1  the module or a "
                            "check failed\n  2  bad usage"))
          << asked;
      // Compares two truth values, so it fails both when "call" omits status 4 and when "probe"
      // claims it.
      EXPECT_EQ(run.output.find("  4  the caller got the window") !=
                    std::string::npos,
                c.ends_with_4)
          << asked;
      for (const char *library_words : {"UINT", ":INT", "in [", "=1"}) {
        EXPECT_THAT(run.output, Not(HasSubstr(library_words))) << asked;
      }
    }
  }
  // The run of spaces is part of the match, so a change to the width of the help's option column
  // has to be made here too.
  EXPECT_THAT(Host("call --help").output,
              HasSubstr("--adult-age N               Adult age; 0 to 255; 18 "
                        "by default"));
}

TEST_F(HostProgramTest, VersionAndHelpAreNoCommandsButAreAnswered) {
  const HostRun version = Host("--version");
  EXPECT_EQ(version.status, 0);
  // The whole output is compared, so even one extra line fails.
  EXPECT_EQ(version.output, "ventrik-host " VENTRIK_VERSION "\n");
  const HostRun unknown = Host("help nope");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_THAT(unknown.output, HasSubstr("\"nope\" is no command"));
}

// The module, the board directory, the board's name: one spelling and one
// default in both commands, the old spellings still taken.
TEST_F(HostProgramTest, CallAndSessionShareTheirOptions) {
  const std::string module =
      ShellWord(std::string(VENTRIK_BUILD_DIR) + "/Ventrik.so");
  // The first string has the long spellings, the second the short and old ones. Each has its own
  // board, which "call" and "session" then share.
  for (const std::string &options :
       {"--module " + module + " --dir " + In("a") + " --system-name 'X Y'",
        "-m " + module + " -C " + In("b") + " --board 'X Y'"}) {
    const HostRun call = Host("call --no-wait --date 2026-01-02 " + options);
    EXPECT_EQ(call.status, 0) << call.output;
    EXPECT_THAT(call.output, HasSubstr("+- Welcome to X Y -"));
    const HostRun session =
        Host("session -e 'call 1' --date 2026-01-02 " + options);
    EXPECT_EQ(session.status, 0) << session.output;
    EXPECT_THAT(session.output, HasSubstr("+- Welcome to X Y -"));
    // The fixed --date makes this line predictable: 2026-01-02 is shown month first, as
    // 01/02/2026.
    EXPECT_THAT(session.output, HasSubstr("| Today       : 01/02/2026 "));
  }
  // Both create a missing board directory, and both name the demo board.
  EXPECT_EQ(Host("call --no-wait --dir " + In("new/c")).status, 0);
  const HostRun session = Host("session -e 'call 1' --dir " + In("new/s"));
  EXPECT_EQ(session.status, 0);
  EXPECT_THAT(session.output, HasSubstr("Welcome to Ventrik Demo Board"));
  EXPECT_TRUE(fs::exists(scratch_.Path() / "new/s/call_cnt.cfg"));
}

// Every channel that quotes an outside text, with every kind of byte that
// could drive a terminal: what comes out is safe text throughout.
TEST_F(HostProgramTest, NoOutsideTextReachesTheTerminalRaw) {
  // The two-byte sequences cover a control character encoded as UTF-8 and a malformed encoding,
  // since a filter that looks at single bytes or only at valid text could miss one of them.
  // Literals are split before "2J" because the hex escape would take the 2 as another digit.
  const std::string payloads[] = {
      "\x1b[2J",
      "\x1b]0;owned\x07",
      "\x01\x08\x0d",
      "\x9b"
      "2J",
      "\xc2\x9b"
      "2J",
      "\xc0\x9b"
      "2J",
      "\x7f",
  };
  for (const std::string &payload : payloads) {
    // No payload contains a slash or a NUL, so each can also be part of a file name.
    const std::string p = ShellWord("a" + payload + "z");
    { std::ofstream(scratch_ / ("a" + payload + "z")) << "no module"; }
    const std::string dir = " --dir " + In("board");
    // The order matters for the first two: the first call records the payload as a caller's name,
    // and the second, on the same board, shows it as the previous caller. The last entry passes
    // the payload as the command itself.
    const std::string channels[] = {
        "call --no-wait --trace --system-name " + p + " --first " + p + dir,
        "call --no-wait --last " + p + dir, // the previous caller, the record
        "call --date " + p,
        "call --slot " + p,
        "call -m " + In("nosuch" + payload),
        "session --trace -e " + ShellWord("call 1 --first 'a" + payload + "'") +
            " --board " + p + dir,
        "session -e " + ShellWord("dial " + payload),
        "session " + In("nosuch" + payload),
        "version " + In("a" + payload + "z"),
        "version " + In("nosuch" + payload),
        "probe " + In("a" + payload + "z"),
        "validate " + In("nosuch" + payload),
        p,
    };
    for (const std::string &arguments : channels) {
      // The status is not checked, since many of these runs are meant to be refused; what counts
      // is the text they print.
      const HostRun run = Host(arguments);
      std::istringstream lines(run.output);
      // getline removes line feeds only, so a stray carriage return stays in the line and is
      // tested.
      for (std::string line; std::getline(lines, line);) {
        // Output is clean when TerminalText finds nothing left to change in it.
        EXPECT_EQ(hosting::TerminalText(line), line) << arguments;
      }
    }
  }
}

} // namespace
