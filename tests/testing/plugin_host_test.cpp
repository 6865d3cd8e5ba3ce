// The kit's test library against a module that tells what it got.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "testing/plugin_host.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ventrik_testing::PluginHost;

// The suffix macro has to be a string literal, since it is joined to "/telling" at compile time.
std::string Telling() {
  return std::string(VENTRIK_BUILD_DIR) + "/telling" VENTRIK_MODULE_SUFFIX;
}

TEST(PluginHost, EveryRequestReachesTheLinesObject) {
  PluginHost host(Telling());
  EXPECT_EQ(host.Call(1, {"FIRST=Ann", "USERTOTALCALL=41"}), 100);
  // Fatal on failure, because the next line dereferences the window.
  ASSERT_TRUE(host.Window(1));
  EXPECT_EQ(host.Window(1)->title, "Telling");
  EXPECT_TRUE(host.Shows(1, "Calls : 41"));
  EXPECT_FALSE(host.Shows(1, "Calls : 42"));
  EXPECT_EQ(host.User(1, "USERTOTALCALL"), "42"); // the module stored it
  EXPECT_EQ(host.User(1, "FIRST"), "Ann");

  struct Case {
    std::uint32_t answer, expected;
    const char *caption;
  };
  // The events happen here, in the order listed, as a braced list is evaluated from left to right;
  // the loop below only compares answers. That is why the caption checked after it is the
  // Broadcast's. The length 3 given for "h\0i" carries the zero byte along, seen as 00 in 680069.
  const Case cases[] = {
      {host.Button(1, 7), 104, "Button(7)"},
      {host.Dialog(1, 2), 101, "Dialog(2)"},
      {host.Command(1, std::string("h\0i", 3)), 105, "Command(680069)"},
      {host.Receive(1, "yo", 9), 107, "Receive(796f, 9)"},
      {static_cast<std::uint32_t>(host.Data(1, -3, "ab")), 102, "Data(ab, -3)"},
      {host.Mouse(1, 2, 300, 40), 103, "Mouse(2, 300, 40)"},
      {host.Broadcast(1, "\xff\x01"), 1001, "Broadcast(ff01)"},
  };
  for (const Case &c : cases) {
    // Names the event in a failure message, which would otherwise show two bare numbers.
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.answer, c.expected);
  }
  EXPECT_EQ(host.Caption(1), "Broadcast(ff01)");
  EXPECT_FALSE(host.Window(1)); // none since the call
  host.Resize(1, 800, 600);
  EXPECT_EQ(host.Caption(1), "Resize(800, 600)");
  // Empties the record, so the calls checked below come from Paint alone.
  host.ClearCalls();
  host.Paint(1);
  EXPECT_EQ(host.Caption(1), "Paint(1, 640x480)");
  // back() on an empty list is undefined, so the test must end here if nothing was recorded.
  ASSERT_FALSE(host.Calls().empty());
  EXPECT_EQ(host.Calls().back().service, "TsCaption");
}

TEST(PluginHost, FilledCallersHaveEveryTextFullButWhatTheCallNames) {
  PluginHost host(Telling());
  host.FillFields();
  host.Call(1, {"FIRST=Ann"});
  EXPECT_EQ(host.User(1, "FIRST"), "Ann");
  // The expected lengths are the widths of the fields, 20 for LAST and 50 for COMPANY.
  EXPECT_EQ(host.User(1, "LAST"), std::string(20, 'W'));
  EXPECT_EQ(host.User(1, "COMPANY"), std::string(50, 'W'));
  host.FillFields(false);
  host.Call(2);
  EXPECT_EQ(host.User(2, "LAST"), "");
}

// A failed EXPECT_TRUE of Shows prints the window, and what it found says
// so either way.
TEST(PluginHost, ShowsSaysWhatTheWindowShows) {
  PluginHost host(Telling());
  host.Call(1, {"USERTOTALCALL=41"});
  // Passes only if the inner expectation fails exactly once, with a message containing the given
  // text.
  EXPECT_NONFATAL_FAILURE(
      EXPECT_TRUE(host.Shows(1, "Calls : 42")),
      "line 1: the window shows title \"Telling\", items \"Calls :\", \"41\"");
  EXPECT_THAT(host.Shows(1, "Calls : 41").What(),
              HasSubstr("line 1: the window shows it: title \"Telling\""));
  const ventrik_testing::Found found = host.Shows(1, "Calls : 42");
  EXPECT_FALSE(found);
  EXPECT_THAT(found.What(), HasSubstr("\n| Calls :    41")); // drawn
  std::ostringstream said;
  said << found;
  EXPECT_EQ(said.str(), found.What());
  // Shows looks at the window of the line's last event, so the one from the call no longer counts.
  host.Button(1, 7); // shows no window
  EXPECT_THAT(host.Shows(1, "Calls").What(),
              HasSubstr("the line's last event showed no window"));
}

TEST(PluginHost, TheOtherLinesHearOfACallerAndTheBoardIsSetByKeyword) {
  PluginHost host(Telling());
  // Neither the board nor the clock is read back here; the test only needs both settings to be
  // accepted without an exception.
  host.SetBoard("SYSTEMNAME=My BBS");
  host.SetClock("2026-12-24 08:30:00");
  host.Call(1);
  host.Call(2, {"FIRST=Bob"});
  EXPECT_THAT(host.Caption(1), HasSubstr("Broadcast(02")); // an enter
  host.HangUp(2);
  EXPECT_THAT(host.Caption(1), HasSubstr("Broadcast(03")); // a leave
  host.SetUser(1, "CITY=Oslo");
  EXPECT_EQ(host.User(1, "CITY"), "Oslo");
}

TEST(PluginHost, WhatDoesNotFitIsRefused) {
  PluginHost host(Telling());
  EXPECT_THROW(PluginHost(std::string(VENTRIK_BUILD_DIR) + "/no-such.so"),
               std::runtime_error);
  // Written out because the message is checked as well as the type: 70000 is past the 65535 the
  // field can hold. ADD_FAILURE catches the case where nothing is thrown.
  try {
    host.Call(1, {"USERTOTALCALL=70000"});
    ADD_FAILURE() << "a number past its width was taken";
  } catch (const std::invalid_argument &e) {
    EXPECT_THAT(e.what(), HasSubstr("USERTOTALCALL is a whole number from 0 "
                                    "to 65535"));
  }
  EXPECT_THROW(host.SetBoard("TIMENOW=8:00"), std::invalid_argument);
  EXPECT_THROW(host.SetClock("tomorrow"), std::invalid_argument);
  EXPECT_THROW(host.Button(3, 1), std::logic_error);
  host.Call(1);
  EXPECT_THROW(host.Call(1), std::logic_error);
  EXPECT_THROW(host.User(1, "NOPE"), std::invalid_argument);
}

} // namespace
