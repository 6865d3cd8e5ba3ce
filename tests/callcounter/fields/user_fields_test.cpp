// User field lookup: every keyword against the recording host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/callcounter/fields/field_fixture.h"

namespace {

using ::testing::ElementsAre;

// The limit is checked twice for a row: as the length of the answer, and as the argument in the
// recorded getter call.
struct TextRow {
  const char *keyword;
  const char *field; // the host's record field, and getter TsGetUser<field>
  int limit;
};

TEST_F(FieldTest, UserTextFieldsAreCutAtTheirLimits) {
  const TextRow rows[] = {
      {"FIRST", "First", 20},         {"MIDDLE", "Middle", 20},
      {"LAST", "Last", 20},           {"HANDLE", "Handle", 20},
      {"TITLE", "Title", 10},         {"POSITION", "Position", 30},
      {"COMPANY", "Company", 50},     {"ADDRESS1", "Address1", 40},
      {"ADDRESS2", "Address2", 40},   {"CITY", "City", 40},
      {"STATE", "State", 3},          {"COUNTRY", "Country", 40},
      {"POSTAL", "Postal", 10},       {"PHONEHOME", "PhoneHome", 20},
      {"PHONEWORK", "PhoneWork", 20}, {"PHONEFAX", "PhoneFax", 20},
      {"PHONEBBS", "PhoneBBS", 20},   {"LOCALNET", "LocalNet", 20},
      {"NETID", "NetID", 60},
  };
  for (const auto &row : rows) {
    // Longer than any limit, and different in every field.
    const std::string value = std::string(row.field) + std::string(250, '.');
    UserText(row.field) = value;
    const Answer answer = UserInfo(row.keyword);
    // For STATE the value starts "State..." and the limit is 3, so the answer has to be "Sta".
    EXPECT_EQ(answer.text, value.substr(0, row.limit)) << row.keyword;
    // ElementsAre wants exactly this one call. It fails when the lookup asks a second getter, or
    // asks for more text than the limit and cuts it afterwards, even if the text comes out right.
    EXPECT_THAT(answer.calls,
                ElementsAre("TsGetUser" + std::string(row.field) +
                            "(limit=" + std::to_string(row.limit) + ")"))
        << row.keyword;
  }
}

// No city is set here, so the test relies on the user record starting out empty. A known keyword
// still writes its empty text, whereas an unknown one leaves "unchanged" in the output.
TEST_F(FieldTest, AnEmptyUserFieldGivesAnEmptyText) {
  EXPECT_EQ(UserInfo("CITY").text, "");
}

// The width is the size in bits of the host's field. It picks the expected text below, and rows
// with unlimited_when_zero set must show a word instead of the digit for 0.
struct NumberRow {
  const char *keyword;
  const char *field;
  unsigned width;
  bool unlimited_when_zero;
};

TEST_F(FieldTest, UserNumberFieldsUseTheSignedConversion) {
  const NumberRow rows[] = {
      {"ID", "ID", 32, false},
      {"USERBALANCE", "Balance", 32, false},
      {"USERREVENUE", "Revenue", 32, false},
      {"USERULBYTES", "ULBytes", 32, false},
      {"USERULFILES", "ULFiles", 16, false},
      {"USERDLBYTES", "DLBytes", 32, false},
      {"USERDLFILES", "DLFiles", 16, false},
      {"USERTOTALCALL", "TotalCall", 16, false},
      {"USERDAYBYTELEFT", "DayByteLeft", 32, false},
      {"USERWEEKBYTELEFT", "WeekByteLeft", 32, false},
      {"USERMONTHBYTELEFT", "MonthByteLeft", 32, false},
      {"USERPERMBYTE", "PermByte", 32, false},
      {"USERDAYTIMELEFT", "DayTimeLeft", 16, false},
      {"USERWEEKTIMELEFT", "WeekTimeLeft", 16, false},
      {"USERMONTHTIMELEFT", "MonthTimeLeft", 16, false},
      {"USERPERMTIME", "PermTime", 32, false},
      {"USERBYTERATIO", "ByteRatio", 16, false},
      {"USERFILERATIO", "FileRatio", 16, false},
      {"USERCALLBYTE", "CallByte", 32, false},
      {"USERDAYBYTE", "DayByte", 32, false},
      {"USERMONTHBYTE", "MonthByte", 32, false},
      {"USERCALLTIME", "CallTime", 16, true},
      {"USERDAYTIME", "DayTime", 16, true},
      {"USERWEEKTIME", "WeekTime", 16, true},
      {"USERMONTHTIME", "MonthTime", 16, true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.keyword);
    const std::string getter = "TsGetUser" + std::string(row.field) + "()";
    // A 32-bit value with the top bit set reads as negative; a 16-bit one
    // is widened without sign.
    ASSERT_EQ(SetUserNumber(row.field, 0xFFFFFF85u), row.width);
    Answer answer = UserInfo(row.keyword);
    // 0xFFFFFF85 is 123 below 2^32 and so reads as -123. A 16-bit field keeps only 0xFF85, which
    // is 65536 - 123 = 65413.
    EXPECT_EQ(answer.text, row.width == 32 ? "-123" : "65413");
    EXPECT_THAT(answer.calls, ElementsAre(getter));

    SetUserNumber(row.field, 45);
    EXPECT_EQ(UserInfo(row.keyword).text, "45");

    // Zero comes after 45 so that the four "Unlimited" rows are seen to print ordinary numbers
    // too. The TIMELEFT rows hold times as well, yet show a plain 0.
    SetUserNumber(row.field, 0);
    EXPECT_EQ(UserInfo(row.keyword).text,
              row.unlimited_when_zero ? "Unlimited" : "0");
  }
}

TEST_F(FieldTest, UserNumberExtremes) {
  // These values sit at the edges of the signed 32-bit range: all bits set gives -1, 2^31 wraps to
  // the minimum, and 2^31 - 1 is the largest that stays positive. The 16-bit 65535 must not turn
  // into -1.
  user().Balance = 4294967295u;
  EXPECT_EQ(UserInfo("USERBALANCE").text, "-1");
  user().Balance = 2147483648u;
  EXPECT_EQ(UserInfo("USERBALANCE").text, "-2147483648");
  user().Balance = 2147483647u;
  EXPECT_EQ(UserInfo("USERBALANCE").text, "2147483647");
  user().ULFiles = 65535;
  EXPECT_EQ(UserInfo("USERULFILES").text, "65535");
}

TEST_F(FieldTest, UserDateFieldsAreDecodedByTheHost) {
  const std::pair<const char *, const char *> rows[] = {
      {"BIRTH", "Birth"},
      {"USERFIRSTCALL", "FirstCall"},
      {"USERLASTCALL", "LastCall"},
      {"USEREXPIRATION", "Expiration"},
  };
  for (const auto &[keyword, field] : rows) {
    SCOPED_TRACE(keyword);
    // The time of day, 13:30, is there to be dropped: the expected text has only month, day and
    // year, without leading zeros.
    const std::uint32_t date = tarselw::EncodeDate(1970, 1, 9, 13, 30);
    ASSERT_EQ(SetUserNumber(field, date), 32u);
    const Answer answer = UserInfo(keyword);
    EXPECT_EQ(answer.text, "1/9/1970");
    // The order matters as well: the getter comes first, then the decoding of the very number it
    // returned.
    EXPECT_THAT(
        answer.calls,
        ElementsAre("TsGetUser" + std::string(field) + "()",
                    "TsDateDecode(value=" + std::to_string(date) + ")"));
  }
  // A day and a month that differ show that the month comes first; the next date has two digits in
  // both.
  user().Birth = tarselw::EncodeDate(1996, 7, 4);
  EXPECT_EQ(UserInfo("BIRTH").text, "7/4/1996");
  user().Birth = tarselw::EncodeDate(2024, 12, 31);
  EXPECT_EQ(UserInfo("BIRTH").text, "12/31/2024");
}

TEST_F(FieldTest, NameIsFirstMiddleLastWithBlanks) {
  user().First = "X";
  user().Last = "Y";
  Answer answer = UserInfo("NAME");
  EXPECT_EQ(answer.text, "X  Y"); // empty middle name: two blanks
  // NAME asks for up to 60 characters of each part, not the 20 that FIRST, MIDDLE and LAST ask for
  // by themselves.
  EXPECT_THAT(answer.calls, ElementsAre("TsGetUserFirst(limit=60)",
                                        "TsGetUserMiddle(limit=60)",
                                        "TsGetUserLast(limit=60)"));

  user().Middle = "M";
  EXPECT_EQ(UserInfo("NAME").text, "X M Y");
  // An empty first or last name keeps its blank too.
  user().First = "";
  EXPECT_EQ(UserInfo("NAME").text, " M Y");
  user().First = "X";
  user().Last = "";
  EXPECT_EQ(UserInfo("NAME").text, "X M ");

  // Each part is cut at 60 characters: 182 characters at most.
  user().First = std::string(70, 'f');
  user().Middle = std::string(70, 'm');
  user().Last = std::string(70, 'l');
  // Ten characters are lost from each part and both blanks survive. Cutting the joined text at 182
  // instead would keep all 70 of the f's and fail here.
  EXPECT_EQ(UserInfo("NAME").text, std::string(60, 'f') + " " +
                                       std::string(60, 'm') + " " +
                                       std::string(60, 'l'));
}

TEST_F(FieldTest, UnknownUserKeywordsLeaveTheOutputAlone) {
  // With a first name set, a loose match on "name" or "FIRST\t" would put other text in the output
  // and be noticed.
  user().First = "Ann";
  // Keywords match whole and exactly: case, blanks, a trailing tab or an extra letter each spoil
  // the match. BALANCE and ULFILES lack the USER prefix that their keywords need.
  for (const char *keyword :
       {"name", "Name", " NAME", "NAME ", "", "NAMES", "FIRST\t", "BALANCE",
        "SYSTEMNAME", "USER", "ULFILES"}) {
    const Answer answer = UserInfo(keyword);
    EXPECT_EQ(answer.text, "unchanged") << '"' << keyword << '"';
    EXPECT_TRUE(answer.calls.empty()) << '"' << keyword << '"';
  }
}

} // namespace
