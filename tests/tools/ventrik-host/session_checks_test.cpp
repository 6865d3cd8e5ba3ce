// A session as a test, as an author runs it: failed expectations said with
// their place and what was found, bad script lines refused, and the run as
// one JSON document that the JSON library reads back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"
#include "tools/hosting/entry_point_id.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Each test gets a fixture of its own, and with it a fresh scratch directory. Events go to the
// program in the order of the vector, so "--event N" in its messages is the Nth element, counted
// from 1.
class SessionChecksTest : public ::testing::Test {
protected:
  // "session" on the telling plug-in, with these events.
  HostRun Session(const std::vector<std::string> &events,
                  const std::string &options = "") {
    // VENTRIK_MODULE_SUFFIX has to be a string literal, as it is joined to "/telling" at compile
    // time. `options` goes in unquoted, so "--strict --json" reaches the program as two words.
    std::string arguments = "session -m " +
                            ShellWord(std::string(VENTRIK_BUILD_DIR) +
                                      "/telling" VENTRIK_MODULE_SUFFIX) +
                            " --dir " + ShellWord(scratch_.Path().string()) +
                            " " + options;
    for (const std::string &event : events) {
      // Quoting makes the whole event one argument, so its inner spaces, double quotes and bytes
      // outside ASCII arrive unchanged.
      arguments += " -e " + ShellWord(event);
    }
    return Host(arguments);
  }
  ScratchDirectory scratch_;
};

TEST_F(SessionChecksTest, AFailedExpectationIsSaidAndTheRestStillRuns) {
  // The call starts the count at 4: the window shows 4 while the field already holds 5, so event 3
  // fails and event 4 holds. Event 6 holds on the button's 104. With events 2 and 7 failing too, 2
  // of 5 expectations hold.
  const HostRun run =
      Session({"call 1 --user USERTOTALCALL=4", "expect 1 caption Nope",
               "expect 1 window contains \"Calls : 5\"",
               "expect 1 user USERTOTALCALL=5", "button 1 1",
               "expect 1 result 104", "expect 2 result 0"});
  // Status 1 means the script ran and an expectation failed; a script that is refused gives 2.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output,
              HasSubstr("--event 2: expect 1 caption \"Nope\": FAILED: the "
                        "caption is \"Process\"\n"));
  EXPECT_THAT(run.output,
              HasSubstr("--event 3: expect 1 window contains \"Calls : 5\": "
                        "FAILED: the window shows title \"Telling\", items "
                        "\"Calls :\", \"4\", \"OK\"\n"));
  // Expectations that hold print nothing, so their places must not appear.
  EXPECT_THAT(run.output, Not(HasSubstr("--event 4")));
  EXPECT_THAT(run.output, Not(HasSubstr("--event 6")));
  EXPECT_THAT(run.output, HasSubstr("--event 7: expect 2 result 0: FAILED: no "
                                    "event ran on line 2\n"));
  EXPECT_THAT(run.output, HasSubstr("line 1: button 1 -> 104\n"));
  EXPECT_THAT(run.output, HasSubstr("2 of 5 expectations held\n"));
  EXPECT_THAT(run.output,
              HasSubstr("ventrik-host session: 3 of 5 expectations failed"));
}

TEST_F(SessionChecksTest, ABadEventIsRefusedNamingItsPlace) {
  const std::pair<const char *, const char *> cases[] = {
      {"button 1", "id is required"},
      {"button 1 70000", "70000"},
      {"command 1", "wants a TEXT or --hex BYTES"},
      {"command 1 --hex 0g", "--hex wants hex digits"},
      {"broadcast 1 abc", "broadcast wants the message in hex digits"},
      {"receive 1 hi", "--from is required"},
      {"clock tomorrow", "the clock is YYYY-MM-DD HH:MM:SS"},
      {"clock +5y", "nor +N[s|m|h|d]"},
      {"set 1 --user TOTALCALL=3", "did you mean USERTOTALCALL?"},
      {"expect 1 window contains", "wants expect LINE result N"},
      {"expect one result 1", "LINE is 1 to 65535"},
      {"expect 1 result -1", "result wants a number"},
      {"expect 1 user STATE=CALI", "STATE holds at most 3 characters"},
      {"paint 2", "line 2 has no caller: a call comes first"},
      {"frobnicate 1", "frobnicate"},
  };
  for (const auto &[event, says] : cases) {
    SCOPED_TRACE(event);
    const HostRun run = Session({"call 1", event});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr("--event 2"));
    EXPECT_THAT(run.output, HasSubstr(says));
  }
}

// A press the script cannot mean (of a button the line's window lacks, or
// on a line that shows none) and a clock past its range stop the session
// at their event with status 2; --missing spells a deliberate press.
TEST_F(SessionChecksTest, AnImpossibleEventStopsTheSessionNamingIt) {
  const struct {
    std::vector<std::string> events;
    int status;
    const char *says;
  } cases[] = {
      {{"call 1", "button 1 3"},
       2,
       "--event 2: button 1 3: the window \"Telling\" on line 1 has no "
       "button 3; its buttons are 1 \"OK\""},
      {{"call 1", "button 1 1", "dialog 1 1", "button 1 1"},
       2,
       "--event 4: button 1 1: line 1 shows no window"},
      {{"call 1", "dialog 1 2", "button 1 1"}, 2, "line 1 shows no window"},
      {{"call 1", "button 1 3 --missing", "button 1 1 --missing"},
       0,
       "line 1: button 1 -> 104"},
      {{"clock \"2106-02-07 06:28:10\"", "clock +5s", "clock +1s"},
       2,
       "--event 3: clock +1s: the clock would pass 2106-02-07 06:28:15"},
  };
  for (const auto &c : cases) {
    // In the cases that are refused, the last event is the one at fault, so it names the case.
    SCOPED_TRACE(c.events.back());
    const HostRun run = Session(c.events);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.says));
  }
}

// A window drawn otherwise than it was built fails `expect ... window
// fits`, and with --strict fails the run wherever it is shown.
TEST_F(SessionChecksTest, AWindowThatDoesNotFitCanFail) {
  // Stops at "its text is ", so the measurements that follow are not pinned by this test.
  const char kFaults[] =
      "item 2 (TsItemButton \"Out\") at (70, 5) lies outside the window: "
      "not drawn; item 1 (\"A text far too long for ...\"): its text is ";
  // The same expectation is asked twice: the window from the call fits, and the one that "command
  // 1 unfit" brings up does not.
  const HostRun expected = Session({"call 1", "expect 1 window fits",
                                    "command 1 unfit", "expect 1 window fits"});
  EXPECT_EQ(expected.status, 1) << expected.output;
  EXPECT_THAT(expected.output, Not(HasSubstr("--event 2")));
  EXPECT_THAT(expected.output,
              HasSubstr(std::string("--event 4: expect 1 window fits: FAILED: "
                                    "the window does not fit: ") +
                        kFaults));

  // The same events without --strict end in 0, which shows that the status 1 below comes from the
  // option alone.
  EXPECT_EQ(Session({"call 1", "command 1 unfit"}).status, 0);
  const HostRun strict = Session({"call 1", "command 1 unfit"}, "--strict");
  EXPECT_EQ(strict.status, 1) << strict.output;
  EXPECT_THAT(strict.output,
              HasSubstr("--event 2: the window \"Unfit\" does not fit: item "
                        "2 (TsItemButton \"Out\") at (70, 5) lies outside"));
  EXPECT_THAT(strict.output,
              HasSubstr("2 faults of the windows' layouts (--strict)"));
  // Host merges standard error into the output, so the document has to be cut out before it is
  // parsed.
  const HostRun json =
      Session({"call 1", "command 1 unfit"}, "--strict --json");
  EXPECT_EQ(json.status, 1) << json.output;
  // The notes on standard error come before the document.
  const std::size_t start =
      json.output.rfind('{', 0) == 0 ? 0 : json.output.find("\n{") + 1;
  // The end is just past the last "}\n", which drops any notes printed after the document.
  const nlohmann::json document = nlohmann::json::parse(
      json.output.substr(start, json.output.rfind("}\n") + 2 - start));
  // Must stop the test on a mismatch, because indexing a const array past its end is undefined.
  ASSERT_EQ(document["layout_faults"].size(), 2u) << json.output;
  EXPECT_EQ(document["layout_faults"][0]["where"], "--event 2");
  EXPECT_EQ(document["layout_faults"][0]["title"], "Unfit");
}

// The document holds every event with its answer and windows, what the
// module changed and the service calls; texts that are no UTF-8 come as
// their bytes.
TEST_F(SessionChecksTest, JsonOfTheRunReadsBack) {
  // The byte e9 on its own is not valid UTF-8, which forces the hex form for CITY. The last
  // expectation fails on purpose, so the run ends in 1 and still has to write a whole document.
  const HostRun run = Session(
      {"call 1 --first Ann", "set 1 --user CITY=Caf\xe9",
       "command 1 --hex 1b5b", "expect 1 result 105", "expect 1 caption x"},
      "--json --trace");
  ASSERT_EQ(run.status, 1) << run.output;
  // Keeps everything from the first byte to the last closing brace, so here a note printed ahead
  // of the document would fail the parse.
  const std::string document =
      run.output.substr(0, run.output.rfind("}\n") + 2);
  for (const char byte : document) {
    // Where char is signed, the byte e9 would be negative; the cast makes it 233, which the range
    // check then rejects. The document must therefore be printable ASCII and newlines only.
    const auto u = static_cast<unsigned char>(byte);
    ASSERT_TRUE(u == '\n' || (u >= 0x20 && u < 0x7f)) << int(u);
  }
  const nlohmann::json json = nlohmann::json::parse(document);
  const nlohmann::json &events = json["events"];
  // The call, the set, the command and the hang-up make four; the two expect lines are listed
  // under "expectations" instead.
  ASSERT_EQ(events.size(), 4u) << json.dump(1); // and the hang-up at the end
  EXPECT_EQ(events[0]["event"], "call");
  EXPECT_EQ(events[0]["where"], "--event 1");
  EXPECT_EQ(events[0]["result"], 100);
  EXPECT_EQ(events[0]["type"], 1);
  // Compares the whole object, so a change to any further field would fail too.
  EXPECT_EQ(events[0]["fields_changed"],
            nlohmann::json({{"USERTOTALCALL", "1"}}));
  ASSERT_EQ(events[0]["windows"].size(), 1u);
  const nlohmann::json &window = events[0]["windows"][0];
  EXPECT_EQ(window["title"], "Telling");
  EXPECT_EQ(window["items"][2]["kind"], "button");
  EXPECT_EQ(window["items"][2]["style"], 0x50010001);
  EXPECT_EQ(window["items"][1]["text"], "0");
  EXPECT_FALSE(events[0]["calls"].empty());
  EXPECT_EQ(events[1]["event"], "set");
  // 43 61 66 are the letters "Caf", followed by the e9 as it was given.
  EXPECT_EQ(events[1]["fields_changed"]["CITY"]["hex"], "436166e9");
  EXPECT_EQ(events[2]["caption"], "Command(1b5b)");
  EXPECT_EQ(events[2]["result"], 105);
  EXPECT_EQ(events[3]["event"], "hangup");
  ASSERT_EQ(json["expectations"].size(), 2u);
  EXPECT_EQ(json["expectations"][0]["passed"], true);
  EXPECT_EQ(json["expectations"][1]["passed"], false);
  EXPECT_EQ(json["expectations"][1]["found"],
            "the caption is \"Command(1b5b)\"");
}

// call and probe write one document each, as session does.
TEST_F(SessionChecksTest, CallAndProbeWriteJsonToo) {
  const std::string module = ShellWord(std::string(VENTRIK_BUILD_DIR) +
                                       "/telling" VENTRIK_MODULE_SUFFIX);
  const std::string dir = " --dir " + ShellWord(scratch_.Path().string());
  // Starting from 7, the window must show 7 and the changed field 8, the same step as in the
  // session tests.
  const HostRun call =
      Host("call --json --user USERTOTALCALL=7 -m " + module + dir);
  ASSERT_EQ(call.status, 0) << call.output;
  // The whole output is parsed uncut, so even a note on standard error would fail this.
  const nlohmann::json called = nlohmann::json::parse(call.output);
  EXPECT_EQ(called["result"], 100);
  EXPECT_EQ(called["caption"], "Process");
  EXPECT_EQ(called["windows"][0]["items"][1]["text"], "7");
  EXPECT_EQ(called["fields_changed"], nlohmann::json({{"USERTOTALCALL", "8"}}));
  EXPECT_EQ(called["record"], nullptr); // this module keeps none

  const HostRun probe = Host("probe --json -m " + module + dir);
  ASSERT_EQ(probe.status, 0) << probe.output;
  const nlohmann::json probed = nlohmann::json::parse(probe.output);
  // Measured against the table of entry points, so the expected number follows when an id is added
  // to it.
  EXPECT_EQ(probed["calls"].size(), hosting::kEntryPointIds.size());
  ASSERT_EQ(probed["announced"].size(), 1u) << probe.output;
  EXPECT_EQ(probed["announced"][0]["call"],
            "PLUGBROADCAST(slot, all-here of 0)");
  EXPECT_EQ(probed["announced"][0]["result"], 1001);
  EXPECT_EQ(probed["windows"].size(), 1u);
  EXPECT_EQ(probed["caption"], "Process");
  EXPECT_EQ(probed["record"], nullptr);
}

} // namespace
