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

using hosting::SessionEvent;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct EventLine {
  const char *text;
  bool event; // an event comes out
  bool error; // an error comes out
  SessionEvent::Kind kind = SessionEvent::Kind::kCall;
  std::uint16_t line = 0;
  std::int32_t user_id = 0;
  const char *first = "";
};

const EventLine kEventLines[] = {
    {"call 1 --id 17 --first Ann", true, false, SessionEvent::Kind::kCall, 1,
     17, "Ann"},
    {"  call 65535 --first \"Mary Ann\"", true, false,
     SessionEvent::Kind::kCall, 65535, 65535, "Mary Ann"},
    {"call 3 --id=-1", true, false, SessionEvent::Kind::kCall, 3, -1},
    {"call 3 --id 4294967295", true, false, SessionEvent::Kind::kCall, 3, -1},
    {"call 3 --id 4294967296", false, true},
    {"call 3 --id -2147483649", false, true},
    {"hangup 0", true, false, SessionEvent::Kind::kHangUp, 0},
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
    {"call 2 --first 'Mary \"Ann\"'", true, false, SessionEvent::Kind::kCall, 2,
     2, "Mary \"Ann\""},
    {"call 2 --first=\"Mary Ann\"", true, false, SessionEvent::Kind::kCall, 2,
     2, "Mary Ann"},
    {"call 2 --first \"\" --last Lee", true, false, SessionEvent::Kind::kCall,
     2, 2, ""},
    {"call 1 --first \"Ann --last Lee", false, true},
    {"call 1 --first 'Ann", false, true},
};

TEST(SessionScriptTest, EventLines) {
  for (const EventLine &c : kEventLines) {
    SCOPED_TRACE(c.text);
    const hosting::EventParse parsed = hosting::ParseEvent(c.text);
    EXPECT_EQ(parsed.event.has_value(), c.event);
    EXPECT_EQ(!parsed.error.empty(), c.error) << parsed.error;
    if (parsed.event) {
      EXPECT_EQ(parsed.event->kind, c.kind);
      EXPECT_EQ(parsed.event->line, c.line);
      if (c.kind == SessionEvent::Kind::kCall) {
        EXPECT_EQ(static_cast<std::int32_t>(parsed.event->caller.ID),
                  c.user_id);
        EXPECT_EQ(parsed.event->caller.First, c.first);
      }
    }
  }
}

TEST(SessionScriptTest, ScriptErrorsNameTheLineAndRunNothing) {
  std::istringstream in("call 1\n\nhangup x\ncall 2\n");
  const hosting::ScriptParse parsed = hosting::ParseScript(in, "board.session");
  EXPECT_THAT(parsed.error, testing::StartsWith("board.session:3: "));
  EXPECT_TRUE(parsed.events.empty());
}

TEST(SessionScriptTest, EventsMustFitTheLines) {
  auto check = [](const std::string &text) {
    std::istringstream in(text);
    return hosting::CheckEvents(hosting::ParseScript(in, "s").events);
  };
  EXPECT_EQ(check("call 1\ncall 2\nhangup 1\ncall 1\n"), "");
  EXPECT_THAT(check("call 1\ncall 1\n"), HasSubstr("line 1 already has"));
  EXPECT_THAT(check("call 1\nhangup 2\n"), HasSubstr("line 2 has no caller"));
}

// The broadcasts of a session, in the order the module gets them.
TEST(SessionTest, SendsEntersAllHeresAndLeaves) {
  const BoardDirectory board; // the module keeps its record here

  std::istringstream script("call 1 --id 17 --first Ann\n"
                            "call 2 --id 42 --first Bob\n"
                            "call 300 --id 7\n"
                            "hangup 1\n");
  const auto events = hosting::ParseScript(script, "s").events;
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
  const auto events = hosting::ParseScript(script, "s").events;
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
