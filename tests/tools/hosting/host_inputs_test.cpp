// A caller's fields, the board's settings and the clock, given by keyword.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tools/hosting/host_inputs.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Empty, or why the input was refused.
template <class T> std::string Why(const result::Result<T> &answer) {
  // Success becomes the empty string, so a test can compare against "" and have gtest print the
  // refusal itself when an input was unexpectedly turned down.
  return answer ? std::string() : answer.error();
}
std::string SetUserInput(tarselw::UserRecord &caller, std::string_view text) {
  return Why(hosting::SetUserInput(caller, text));
}
std::string SetBoardInput(tarselw::BoardSettings &board,
                          std::string_view text) {
  return Why(hosting::SetBoardInput(board, text));
}

TEST(HostInputs, EveryKindOfUserFieldIsSetAndReadBack) {
  struct Case {
    const char *assignment, *keyword, *read_back;
  };
  // The 65535 case is the largest a 16-bit field takes. USERBALANCE=-1 is accepted but reads back
  // unsigned: -1 modulo 2^32 is 4294967295. The trailing space of "CA " has to survive, so values
  // are not trimmed.
  const Case cases[] = {
      {"USERTOTALCALL=41", "USERTOTALCALL", "41"},
      {"USERTOTALCALL=65535", "USERTOTALCALL", "65535"},
      {"USERBALANCE=-1", "USERBALANCE", "4294967295"},
      {"ID=4294967295", "ID", "4294967295"},
      {"BIRTH=1990-12-24", "BIRTH", "1990-12-24"},
      {"USERLASTCALL=2024-02-29", "USERLASTCALL", "2024-02-29"},
      {"USERCALLTIME=0", "USERCALLTIME", "0"},
      {"FIRST=Ann", "FIRST", "Ann"},
      {"FIRST=", "FIRST", ""},
      {"CITY=a=b", "CITY", "a=b"}, // the first '=' ends the keyword
      {"STATE=CA ", "STATE", "CA "},
  };
  // Each case gets a fresh record, so no value can be left over from an earlier one. The "?"
  // fallback differs from every expected text, so a failed read cannot pass for the empty FIRST.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.assignment);
    tarselw::UserRecord caller;
    EXPECT_EQ(SetUserInput(caller, c.assignment), "");
    EXPECT_EQ(hosting::UserInput(caller, c.keyword).value_or("?"), c.read_back);
  }
  // Reading back by keyword would also succeed if setter and getter agreed on the wrong member, so
  // two fields are checked directly in the record.
  tarselw::UserRecord caller;
  ASSERT_EQ(SetUserInput(caller, "USERTOTALCALL=41"), "");
  EXPECT_EQ(caller.TotalCall, 41);
  ASSERT_EQ(SetUserInput(caller, "BIRTH=1970-01-09"), "");
  EXPECT_EQ(caller.Birth, tarselw::EncodeDate(1970, 1, 9));
}

TEST(HostInputs, AValueThatDoesNotFitIsRefusedNamingTheField) {
  struct Case {
    const char *assignment, *says;
  };
  // The numeric cases sit one step outside each range. USERBALANCE spans both signed and unsigned
  // 32-bit values, hence its uneven bounds. The misspellings drop, double, replace or swap letters
  // and still get a suggestion, while CALLS is close to no keyword and gets the list of fields
  // instead.
  const Case cases[] = {
      {"USERTOTALCALL=65536",
       "USERTOTALCALL is a whole number from 0 to 65535"},
      {"USERTOTALCALL=-1", "from 0 to 65535, not \"-1\""},
      {"USERTOTALCALL=4x", "not \"4x\""},
      {"USERTOTALCALL=", "not \"\""},
      {"USERTOTALCALL= 4", "not \" 4\""},
      {"USERBALANCE=4294967296", "from -2147483648 to 4294967295"},
      {"USERBALANCE=-2147483649", "from -2147483648 to 4294967295"},
      {"STATE=CALI", "STATE holds at most 3 characters, not 4"},
      {"BIRTH=1990-02-30", "BIRTH is a date from 1970-01-01"},
      {"BIRTH=1969-12-31", "written YYYY-MM-DD"},
      {"BIRTH=24.12.1990", "not \"24.12.1990\""},
      {"BIRTH=1990-12-24 08:00", "written YYYY-MM-DD"},
      {"NAME=Ann Smith", "NAME is FIRST, MIDDLE and LAST together"},
      {"TOTALCALL=4",
       "no user field \"TOTALCALL\" (did you mean USERTOTALCALL?)"},
      {"USERDAYTIMELFT=4",
       "no user field \"USERDAYTIMELFT\" (did you mean USERDAYTIMELEFT?)"},
      {"USERDAYTIMELEFTT=4", "(did you mean USERDAYTIMELEFT?)"},
      {"USERDAYTIMELEFR=4", "(did you mean USERDAYTIMELEFT?)"},
      {"USERDAYTIMELETF=4", "(did you mean USERDAYTIMELEFT?)"},
      {"USERDAYTIME_=4", "(did you mean USERDAYTIME?)"},
      {"USERWEEKTIM=4", "(did you mean USERWEEKTIME?)"},
      {"CITI=Rome", "(did you mean CITY?)"},
      {"CALLS=4", "the user fields are FIRST MIDDLE"},
      {"first=Ann", "no user field \"first\" (did you mean FIRST?)"},
      {"FIRST", "wants KEYWORD=VALUE, not \"FIRST\""},
      {"=Ann", "wants KEYWORD=VALUE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.assignment);
    tarselw::UserRecord caller;
    // These values are set beforehand so that a refused assignment can be seen to leave the record
    // alone; a STATE cut to fit would show up as "CAL" in place of "NY".
    caller.TotalCall = 7;
    caller.State = "NY";
    EXPECT_THAT(SetUserInput(caller, c.assignment), HasSubstr(c.says));
    EXPECT_EQ(caller.TotalCall, 7);
    EXPECT_EQ(caller.State, "NY");
  }
  // A NUL inside a text would cut it where its writer did not mean.
  tarselw::UserRecord caller;
  // The explicit length of 9 keeps the NUL and the "n" after it. Built from the bare literal, the
  // string would end at "FIRST=A", which is a valid assignment.
  EXPECT_THAT(SetUserInput(caller, std::string("FIRST=A\0n", 9)),
              HasSubstr("FIRST holds no NUL byte"));
  EXPECT_EQ(caller.First, "");
}

TEST(HostInputs, ARefusalQuotesABoundedSafePrefix) {
  tarselw::UserRecord caller;
  // The value opens with a terminal escape sequence and runs to 510 bytes, so one refusal
  // exercises both the escaping and the shortening of the quoted text.
  const std::string hostile = "STATE=\x1b]0;title\x07" + std::string(500, 'x');
  const std::string error = SetUserInput(caller, hostile);
  // The doubled backslash matches four printable characters, \x1b, not the ESC byte itself; the
  // last check below confirms that no raw ESC is left in the message.
  EXPECT_THAT(error, AllOf(HasSubstr("STATE holds at most 3"),
                           HasSubstr("\\x1b]0;title"), HasSubstr("...")));
  EXPECT_LT(error.size(), 200u);
  EXPECT_EQ(error.find('\x1b'), std::string::npos);
}

TEST(HostInputs, BoardSettingsByKeyword) {
  tarselw::BoardSettings board;
  EXPECT_EQ(SetBoardInput(board, "SYSTEMNAME=My BBS"), "");
  // Times of day are stored as minutes after midnight: 8:05 is 8 * 60 + 5 = 485. A plain number is
  // taken as minutes already, so 1320 means 22:00.
  EXPECT_EQ(SetBoardInput(board, "PAGEFROM=8:05"), "");
  EXPECT_EQ(SetBoardInput(board, "PAGETO=1320"), "");
  EXPECT_EQ(SetBoardInput(board, "ADULTAGE=21"), "");
  EXPECT_EQ(board.SystemName, "My BBS");
  EXPECT_EQ(board.PageFrom, 485);
  EXPECT_EQ(board.PageTo, 1320);
  EXPECT_EQ(board.AdultAge, 21);

  EXPECT_THAT(SetBoardInput(board, "ADULTAGE=256"),
              HasSubstr("ADULTAGE is a whole number from 0 to 255"));
  // The hour may have one digit, as 8:05 above shows, but the minutes need two.
  EXPECT_THAT(SetBoardInput(board, "PAGEFROM=8:5"),
              HasSubstr("PAGEFROM is a time of day"));
  EXPECT_THAT(SetBoardInput(board, "SYSTEMNAME=" + std::string(81, 'n')),
              HasSubstr("SYSTEMNAME holds at most 80 characters, not 81"));
  EXPECT_THAT(SetBoardInput(board, "TIMENOW=08:00"),
              HasSubstr("TIMENOW is the clock's: set the clock with --now"));
  EXPECT_THAT(SetBoardInput(board, "BOARDNAME=x"),
              HasSubstr("the board settings are SYSTEMNAME PAGEFROM"));
  EXPECT_THAT(SetBoardInput(board, "BOARDNAME=x"),
              Not(HasSubstr("did you mean")));
  EXPECT_THAT(SetBoardInput(board, "PAGETOO=1"),
              HasSubstr("no board setting \"PAGETOO\" (did you mean PAGETO?)"));
  // The 81-character name was refused after this one had been stored, so the earlier name must
  // still be there.
  EXPECT_EQ(board.SystemName, "My BBS");
}

TEST(HostInputs, TheClock) {
  EXPECT_EQ(hosting::ParseClock("2026-12-24 08:30:00").value_or(0),
            tarselw::EncodeDate(2026, 12, 24, 8, 30, 0));
  EXPECT_EQ(hosting::ParseClock("2026-12-24T20:15").value_or(0),
            tarselw::EncodeDate(2026, 12, 24, 20, 15, 0));
  // The last second that 32 unsigned bits can hold; one second later, 06:28:16, is among the
  // refused texts below because it would wrap to 0.
  EXPECT_EQ(hosting::ParseClock("2106-02-07 06:28:15").value_or(0),
            0xFFFFFFFFu);
  // Seconds may be left out, but not after a trailing colon. Unlike PAGEFROM, the clock wants a
  // two-digit hour.
  for (const char *bad :
       {"2026-12-24 24:00:00", "2026-12-24 08:30:", "2106-02-07 06:28:16",
        "2026-12-24 8:30:00", "2026-12-24  08:30", "tomorrow", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THAT(Why(hosting::ParseClock(bad)),
                HasSubstr("the clock is YYYY-MM-DD HH:MM:SS"));
  }
}

} // namespace
