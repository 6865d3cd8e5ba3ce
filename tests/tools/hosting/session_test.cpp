// The host program's sessions: the event lines it reads and the traffic it
// sends a module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/board_directory.h"
#include "tests/support/loaded_module.h"
#include "tools/hosting/session.h"
#include "tools/hosting/session_script.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace events = hosting::events;

// Which event a line is, by the variant's alternative.
enum Is { kNone, kCall, kHangUp, kOther };

struct EventLine {
  const char *text;
  bool event; // an event comes out
  bool error; // an error comes out
  Is is = kNone;
  std::uint16_t line = 0;
  std::int32_t user_id = 0;
  const char *first = "";
};

const EventLine kEventLines[] = {
    {"call 1 --id 17 --first Ann", true, false, kCall, 1, 17, "Ann"},
    {"  call 65535 --first \"Mary Ann\"", true, false, kCall, 65535, 65535,
     "Mary Ann"},
    {"call 3 --id=-1", true, false, kCall, 3, -1},
    {"call 3 --id 4294967295", true, false, kCall, 3, -1},
    {"call 3 --id 4294967296", false, true},
    {"call 3 --id -2147483649", false, true},
    {"hangup 0", true, false, kHangUp, 0},
    {"", false, false},
    {"   # a comment", false, false},
    {"call", false, true},
    {"call 65536", false, true},
    {"call one", false, true},
    {"call 1 --age 3", false, true},
    {"call 1 2", false, true},
    {"hangup", false, true},
    {"dial 1", false, true},
    {"call 1 --help", false, true},
    // Quotes: either kind, inside a word, empty; one left open is an error
    // rather than a text that swallows the rest of the line.
    {"call 2 --first 'Mary \"Ann\"'", true, false, kCall, 2, 2, "Mary \"Ann\""},
    {"call 2 --first=\"Mary Ann\"", true, false, kCall, 2, 2, "Mary Ann"},
    {"call 2 --first \"\" --last Lee", true, false, kCall, 2, 2, ""},
    {"call 1 --first \"Ann --last Lee", false, true},
    {"call 1 --first 'Ann", false, true},
};

TEST(SessionScriptTest, EventLines) {
  for (const EventLine &c : kEventLines) {
    SCOPED_TRACE(c.text);
    const auto parsed = hosting::ParseEvent(c.text);
    EXPECT_EQ(parsed && *parsed, c.event);
    EXPECT_EQ(!parsed, c.error) << (parsed ? "" : parsed.error());
    if (parsed && *parsed) {
      const hosting::Event &event = (*parsed)->what;
      EXPECT_EQ(hosting::LineOf(event), c.line);
      if (c.is == kCall) {
        ASSERT_TRUE(std::holds_alternative<events::Call>(event));
        const auto &caller = std::get<events::Call>(event).caller;
        EXPECT_EQ(static_cast<std::int32_t>(caller.ID), c.user_id);
        EXPECT_EQ(caller.First, c.first);
      } else if (c.is == kHangUp) {
        EXPECT_TRUE(std::holds_alternative<events::HangUp>(event));
      }
    }
  }
}

TEST(SessionScriptTest, ScriptErrorsNameTheLineAndRunNothing) {
  std::istringstream in("call 1\n\nhangup x\ncall 2\n");
  const auto parsed = hosting::ParseScript(in, "board.session");
  ASSERT_FALSE(parsed);
  EXPECT_THAT(parsed.error(), testing::StartsWith("board.session:3: "));
}

TEST(SessionScriptTest, EventsMustFitTheLines) {
  auto check = [](const std::string &text) {
    std::istringstream in(text);
    const auto checked = hosting::CheckEvents(*hosting::ParseScript(in, "s"));
    return checked ? std::string() : checked.error();
  };
  EXPECT_EQ(check("call 1\ncall 2\nhangup 1\ncall 1\n"), "");
  EXPECT_THAT(check("call 1\ncall 1\n"), HasSubstr("line 1 already has"));
  EXPECT_THAT(check("call 1\nhangup 2\n"), HasSubstr("line 2 has no caller"));
}

// A script is read a line at a time: a call over the most lines on at
// once is refused at its line, with the rest of the script never read.
TEST(SessionScriptTest, AScriptIsRefusedAtTheLineThatGoesOverTheLines) {
  std::istringstream in("call 1\ncall 2\nhangup 1\ncall 3\ncall 4\n"
                        "this line is never read\n");
  hosting::ScriptReader reader(in, "busy.session");
  hosting::EventOrder order(2);
  std::string refused;
  while (refused.empty()) {
    auto next = reader.Next();
    ASSERT_TRUE(next) << next.error();
    ASSERT_TRUE(*next) << "the script ended without a refusal";
    if (auto taken = order.Take(**next); !taken) {
      refused = taken.error();
    }
  }
  EXPECT_EQ(refused, "busy.session:5: the call on line 4 would be caller 3 "
                     "on at once, more than --max-lines 2");
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "this line is never read");
}

// A line longer than the bound is refused without being held whole; the
// error quotes a bounded prefix of it.
TEST(SessionScriptTest, AnOverlongLineIsRefusedQuotingAPrefix) {
  std::istringstream in("call 1\ncommand 1 " +
                        std::string(hosting::kMostScriptLineBytes, 'x') +
                        "\ncall 2\n");
  const auto parsed = hosting::ParseScript(in, "long.session");
  ASSERT_FALSE(parsed);
  EXPECT_THAT(parsed.error(),
              testing::StartsWith("long.session:2: the line is longer than "
                                  "262144 bytes: \"command 1 xxx"));
  EXPECT_LT(parsed.error().size(), 120u);
}

// The broadcasts of a session, in the order the module gets them.
TEST(SessionTest, SendsEntersAllHeresAndLeaves) {
  const BoardDirectory board; // the module keeps its record here

  std::istringstream script("call 1 --id 17 --first Ann\n"
                            "call 2 --id 42 --first Bob\n"
                            "call 300 --id 7\n"
                            "hangup 1\n");
  const auto events = *hosting::ParseScript(script, "s");
  hosting::PluginModule module(ModulePath(kVariants[0].file));
  ASSERT_TRUE(module.IsOpen()) << module.Error();
  std::ostringstream out;
  hosting::SessionOptions options;
  options.trace = true;
  hosting::RunSession(module, events, options, out);

  std::vector<std::string> sent;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    // Entry-point calls are indented by two; PLUGPROCESS is left aside.
    if (line.rfind("  PLUG", 0) == 0 && line.find("PLUGPROCESS") != 2) {
      sent.push_back(line.substr(2, line.find_first_of("{,)") - 2));
    }
  }
  EXPECT_THAT(
      sent,
      ElementsAre("PLUGTYPE(#1", "PLUGBROADCAST(#1", // all-here of 0
                  "PLUGTYPE(#2", "PLUGBROADCAST(#1", // enter Bob
                  "PLUGBROADCAST(#2",                // all-here: Ann
                  "PLUGTYPE(#300", "PLUGBROADCAST(#1", "PLUGBROADCAST(#2",
                  "PLUGBROADCAST(#300",                     // all-here of 2
                  "PLUGBROADCAST(#2", "PLUGBROADCAST(#300", // Ann leaves
                  "PLUGDESTROY(#1", // at the end, in order of arrival
                  "PLUGBROADCAST(#300", "PLUGDESTROY(#2", "PLUGDESTROY(#300"));
  EXPECT_THAT(out.str(), HasSubstr("PLUGBROADCAST(#300, all-here of 2, "
                                   "len=229)\n        {MultiID=1, UserID=17, "
                                   "Slot=1, First=\"Ann\""));
  EXPECT_THAT(out.str(), HasSubstr("PLUGBROADCAST(#1, enter {MultiID=3, "
                                   "UserID=7, Slot=44,"));
  EXPECT_THAT(out.str(), HasSubstr("      TsSlot(#1) -> 1\n"));
  // Each window is drawn as the call command draws it.
  EXPECT_THAT(out.str(), HasSubstr("line 2: shows a window\n"
                                   "+- Welcome to Ventrik Demo Board ---"));
  EXPECT_THAT(out.str(), HasSubstr("| | Last Caller : Ann "));
}

// Every caller gets the window, and the caption each call leaves comes
// back as the module left it, in its place in the session.
TEST(SessionTest, HandsBackEachCaptionAfterItsCall) {
  BoardDirectory board;
  BoardDirectory::Write("call_cnt.cfg", "41,\"Caller A\"");
  std::filesystem::permissions("call_cnt.cfg",
                               std::filesystem::perms::owner_read);
  std::istringstream script("call 1 --first Ann\ncall 2 --first Bob\n");
  const auto events = *hosting::ParseScript(script, "s");
  hosting::PluginModule module(ModulePath(kVariants[0].file));
  ASSERT_TRUE(module.IsOpen()) << module.Error();
  std::ostringstream out;
  hosting::SessionOptions options;
  options.after_process = [&out](std::uint16_t line,
                                 const std::string &caption) {
    out << "caption " << line << ": " << caption << '\n';
  };
  hosting::RunSession(module, events, options, out);
  EXPECT_THAT(out.str(), HasSubstr("caption 2: Dorvane: call count not saved: "
                                   "call_cnt.cfg: it is read-only\n"));
  // After the call's window, not before it.
  const std::string text = out.str();
  EXPECT_LT(text.find("line 1: shows a window"), text.find("caption 1: "));
  EXPECT_EQ(BoardDirectory::Read("call_cnt.cfg"), "41,\"Caller A\"");
}

} // namespace
