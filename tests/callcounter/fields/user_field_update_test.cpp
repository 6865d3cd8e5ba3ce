// User field update: every keyword against the recording host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/callcounter/fields/field_fixture.h"

namespace {

using ::testing::ElementsAre;

TEST_F(FieldTest, TextFieldsTakeTheTextUnchanged) {
  const std::pair<const char *, const char *> rows[] = {
      {"FIRST", "First"},         {"MIDDLE", "Middle"},
      {"LAST", "Last"},           {"HANDLE", "Handle"},
      {"TITLE", "Title"},         {"POSITION", "Position"},
      {"COMPANY", "Company"},     {"ADDRESS1", "Address1"},
      {"ADDRESS2", "Address2"},   {"CITY", "City"},
      {"STATE", "State"},         {"COUNTRY", "Country"},
      {"POSTAL", "Postal"},       {"PHONEHOME", "PhoneHome"},
      {"PHONEWORK", "PhoneWork"}, {"PHONEFAX", "PhoneFax"},
      {"PHONEBBS", "PhoneBBS"},   {"LOCALNET", "LocalNet"},
      {"NETID", "NetID"},
  };
  for (const auto &[keyword, field] : rows) {
    SCOPED_TRACE(keyword);
    // Longer than the getter's limit: the setter is not the one to cut it.
    const std::string value = std::string(field) + " " + std::string(100, '-');
    host().ClearCalls();
    marlek().setuserinfo(keyword, value.c_str());
    EXPECT_EQ(UserText(field), value);
    EXPECT_THAT(Made(), ElementsAre("TsSetUser" + std::string(field) + "(\"" +
                                    value + "\")"));
  }
}

TEST_F(FieldTest, AnEmptyTextIsPassedOn) {
  user().First = "Ann";
  marlek().setuserinfo("FIRST", "");
  EXPECT_EQ(user().First, "");
  EXPECT_THAT(Made(), ElementsAre("TsSetUserFirst(\"\")"));
}

TEST_F(FieldTest, NumberFieldsTakeTheNumberAtTheirWidth) {
  const struct {
    const char *keyword;
    const char *field;
    unsigned width;
  } rows[] = {
      {"BALANCE", "Balance", 32},
      {"REVENUE", "Revenue", 32},
      {"ULBYTES", "ULBytes", 32},
      {"ULFILES", "ULFiles", 16},
      {"DLBYTES", "DLBytes", 32},
      {"DLFILES", "DLFiles", 16},
      {"TOTALCALL", "TotalCall", 16},
      {"DAYBYTELEFT", "DayByteLeft", 32},
      {"WEEKBYTELEFT", "WeekByteLeft", 32},
      {"MONTHBYTELEFT", "MonthByteLeft", 32},
      {"PERMBYTE", "PermByte", 32},
      {"DAYTIMELEFT", "DayTimeLeft", 16},
      {"WEEKTIMELEFT", "WeekTimeLeft", 16},
      {"MONTHTIMELEFT", "MonthTimeLeft", 16},
      {"PERMTIME", "PermTime", 32},
      {"BYTERATIO", "ByteRatio", 16},
      {"FILERATIO", "FileRatio", 16},
      {"CALLBYTE", "CallByte", 32},
      {"DAYBYTE", "DayByte", 32},
      {"MONTHBYTE", "MonthByte", 32},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.keyword);
    ASSERT_EQ(SetUserNumber(row.field, 0), row.width); // the host agrees
    host().ClearCalls();
    marlek().setuserinfo(row.keyword, "-25");
    EXPECT_THAT(Made(),
                ElementsAre("TsSetUser" + std::string(row.field) + "(value=" +
                            (row.width == 32 ? "4294967271" : "65511") + ")"));
  }
}

TEST_F(FieldTest, NumberTextsAreReadLeniently) {
  const struct {
    const char *keyword;
    const char *text;
    const char *passed;
  } cases[] = {
      {"BALANCE", " -25", "4294967271"},
      {"BALANCE", "12abc", "12"},
      {"BALANCE", "abc", "0"},
      {"BALANCE", "", "0"},
      {"BALANCE", "- 5", "0"},
      {"BALANCE", "+8", "8"},
      {"BALANCE", "4294967296", "0"},
      {"BALANCE", "\t\n4294967295", "4294967295"},
      {"ULFILES", "65536", "0"},
      {"ULFILES", "70000", "4464"},
      {"ULFILES", "-1", "65535"},
      {"ULFILES", "65535", "65535"},
  };
  for (const auto &c : cases) {
    host().ClearCalls();
    marlek().setuserinfo(c.keyword, c.text);
    const std::string setter = std::string("TsSetUser") +
                               (c.keyword[0] == 'B' ? "Balance" : "ULFiles");
    EXPECT_THAT(Made(), ElementsAre(setter + "(value=" + c.passed + ")"))
        << c.keyword << " '" << c.text << "'";
  }
}

TEST_F(FieldTest, UnknownUpdateKeywordsStoreNothing) {
  for (const char *keyword :
       {"USERBALANCE", "USERULFILES", "balance", "First", " FIRST", "FIRST ",
        "", "ID", "NAME", "BIRTH", "USERCALLTIME", "CALLTIME"}) {
    host().ClearCalls();
    marlek().setuserinfo(keyword, "7");
    EXPECT_TRUE(host().Calls().empty()) << '"' << keyword << '"';
  }
  EXPECT_EQ(user().Balance, 0u);
  EXPECT_EQ(user().First, "");
}

} // namespace
