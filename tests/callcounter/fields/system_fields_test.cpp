// System field lookup: every keyword against the recording host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/callcounter/fields/field_fixture.h"

namespace {

using ::testing::ElementsAre;

TEST_F(FieldTest, SystemTextSettingsAreCutAtTheirLimits) {
  auto &board = host().Board();
  board.SystemName = "S" + std::string(250, 's');
  board.CreditCard = "C" + std::string(250, 'c');
  board.TimeZone = "Z" + std::string(250, 'z');
  const struct {
    const char *keyword;
    const std::string &value;
    const char *getter;
    int limit;
  } rows[] = {
      {"SYSTEMNAME", board.SystemName, "TsGetSysSystemName", 80},
      {"CREDITCARD", board.CreditCard, "TsGetSysCreditCard", 200},
      {"TIMEZONE", board.TimeZone, "TsGetSysTimeZone", 80},
  };
  for (const auto &row : rows) {
    const Answer answer = SysInfo(row.keyword);
    EXPECT_EQ(answer.text, row.value.substr(0, row.limit)) << row.keyword;
    EXPECT_THAT(answer.calls, ElementsAre(std::string(row.getter) + "(limit=" +
                                          std::to_string(row.limit) + ")"))
        << row.keyword;
  }
}

TEST_F(FieldTest, PagingHoursAreATimeOfDayFromMinutes) {
  const struct {
    std::uint16_t minutes;
    const char *text;
  } cases[] = {
      {0, "0:00"},        {9, "0:09"},     {65, "1:05"},
      {600, "10:00"},     {1439, "23:59"}, {1500, "25:00"}, // no wrap at 24h
      {65535, "1092:15"},
  };
  for (const auto &c : cases) {
    host().Board().PageFrom = c.minutes;
    host().Board().PageTo = c.minutes;
    const Answer from = SysInfo("PAGEFROM");
    EXPECT_EQ(from.text, c.text) << c.minutes;
    // Once for the hours, once for the minutes.
    EXPECT_THAT(from.calls,
                ElementsAre("TsGetSysPageFrom()", "TsGetSysPageFrom()"));
    const Answer to = SysInfo("PAGETO");
    EXPECT_EQ(to.text, c.text) << c.minutes;
    EXPECT_THAT(to.calls, ElementsAre("TsGetSysPageTo()", "TsGetSysPageTo()"));
  }
}

TEST_F(FieldTest, PagingHoursComeFromTheFirstAnswerMinutesFromTheSecond) {
  // A host whose setting changes between the two questions.
  host().Board().PageFrom = 65; // 1:05
  int asked = 0;
  host().OnServiceCall([&](const tarselw::ServiceCall &call) {
    if (call.service == "TsGetSysPageFrom" && ++asked % 2 == 1) {
      host().Board().PageFrom = host().Board().PageFrom == 65 ? 190 : 65;
    }
  });
  char info[32] = "";
  marlek().sysinfo("PAGEFROM", info);
  EXPECT_STREQ(info, "1:10"); // hours of 65, minutes of 190
  host().OnServiceCall(nullptr);
}

TEST_F(FieldTest, AdultAgeIsAnUnsignedByte) {
  host().Board().AdultAge = 18;
  const Answer answer = SysInfo("ADULTAGE");
  EXPECT_EQ(answer.text, "18");
  EXPECT_THAT(answer.calls, ElementsAre("TsGetSysAdultAge()"));
  host().Board().AdultAge = 255;
  EXPECT_EQ(SysInfo("ADULTAGE").text, "255");
  host().Board().AdultAge = 0;
  EXPECT_EQ(SysInfo("ADULTAGE").text, "0");
}

TEST_F(FieldTest, TodaysDateIsDecodedByTheHost) {
  const std::uint32_t now = tarselw::EncodeDate(1996, 7, 4, 23, 59, 59);
  host().SetClock(now);
  const Answer answer = SysInfo("TODAYSDATE");
  EXPECT_EQ(answer.text, "7/4/1996");
  EXPECT_THAT(answer.calls,
              ElementsAre("TsDateTimeNow()",
                          "TsDateDecode(value=" + std::to_string(now) + ")"));
}

TEST_F(FieldTest, DateAndTimeTextsAreTheHostsFormatting) {
  const std::uint32_t now = tarselw::EncodeDate(1996, 7, 4, 9, 5, 7);
  host().SetClock(now);
  const std::string value = "value=" + std::to_string(now);
  const struct {
    const char *keyword;
    const char *service;
    int limit;
    const char *text; // as the stand-in host writes it
  } rows[] = {
      {"TODAYSLONGDATE", "TsSysLongDate", 30, "Thursday, July 4, 1996"},
      {"TODAYSSHORTDATE", "TsSysShortDate", 30, "07/04/1996"},
      {"TIMENOW", "TsSysTime", 25, "09:05:07"},
  };
  for (const auto &row : rows) {
    const Answer answer = SysInfo(row.keyword);
    EXPECT_EQ(answer.text, row.text) << row.keyword;
    EXPECT_THAT(answer.calls,
                ElementsAre("TsDateTimeNow()",
                            std::string(row.service) + "(" + value +
                                ", limit=" + std::to_string(row.limit) + ")"))
        << row.keyword;
  }
}

TEST_F(FieldTest, UnknownSystemKeywordsLeaveTheOutputAlone) {
  host().Board().SystemName = "Board";
  for (const char *keyword : {"systemname", "SystemName", " SYSTEMNAME",
                              "SYSTEMNAME ", "", "TODAY", "NAME", "DATE"}) {
    const Answer answer = SysInfo(keyword);
    EXPECT_EQ(answer.text, "unchanged") << '"' << keyword << '"';
    EXPECT_TRUE(answer.calls.empty()) << '"' << keyword << '"';
  }
}

} // namespace
