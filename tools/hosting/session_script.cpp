// Session events from the command line or a script file, one per line.
#include "tools/hosting/session_script.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>

#include "tools/hosting/caller_options.h"

namespace hosting {
namespace {

// The words of one event line.  Spaces and tabs part them; a double or a
// single quote runs to the next of its kind, so a text may hold spaces or
// the other quote, and "" is an empty word.  A quote left open is an
// error: the rest of the line would silently become one text.
struct Words {
  std::vector<std::string> words;
  std::string error;
};
Words SplitWords(std::string_view text) {
  Words out;
  std::string word;
  bool in_word = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const std::size_t end = text.find(c, i + 1);
      if (end == std::string_view::npos) {
        out.error = std::string("a quote (") + c + ") is not closed";
        return out;
      }
      word.append(text.substr(i + 1, end - i - 1));
      in_word = true;
      i = end;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (in_word) {
        out.words.push_back(std::move(word));
        word.clear();
        in_word = false;
      }
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) {
    out.words.push_back(std::move(word));
  }
  return out;
}

} // namespace

EventParse ParseEvent(const std::string &text) {
  const auto start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos || text[start] == '#') {
    return {};
  }

  SessionEvent call{SessionEvent::Kind::kCall, 0, {}};
  SessionEvent hangup{SessionEvent::Kind::kHangUp, 0, {}};
  CallerOptions caller;

  CLI::App app{"session event"};
  app.require_subcommand(1, 1);
  app.set_help_flag();
  CLI::App *call_sub = app.add_subcommand("call", "A caller arrives");
  call_sub->set_help_flag();
  call_sub->add_option("line", call.line, "The line")
      ->required()
      ->check(CLI::Range(0, 65535));
  AddCallerOptions(*call_sub, caller);
  CLI::App *hangup_sub = app.add_subcommand("hangup", "A caller hangs up");
  hangup_sub->set_help_flag();
  hangup_sub->add_option("line", hangup.line, "The line")
      ->required()
      ->check(CLI::Range(0, 65535));

  Words words = SplitWords(text);
  if (!words.error.empty()) {
    return {std::nullopt, words.error + ": " + text.substr(start)};
  }
  // The parser takes the words last first.
  std::reverse(words.words.begin(), words.words.end());
  try {
    app.parse(words.words);
  } catch (const CLI::ParseError &e) {
    return {std::nullopt, std::string(e.what()) + ": " + text.substr(start)};
  }
  if (call_sub->parsed()) {
    call.caller = caller.Caller(call.line);
    return {call, {}};
  }
  return {hangup, {}};
}

ScriptParse ParseScript(std::istream &in, const std::string &source) {
  ScriptParse out;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    EventParse parsed = ParseEvent(text);
    if (!parsed.error.empty()) {
      return {{}, source + ":" + std::to_string(number) + ": " + parsed.error};
    }
    if (parsed.event) {
      out.events.push_back(std::move(*parsed.event));
    }
  }
  return out;
}

std::string CheckEvents(const std::vector<SessionEvent> &events) {
  std::set<std::uint16_t> busy;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const SessionEvent &event = events[i];
    const std::string where = "event " + std::to_string(i + 1) + ": line " +
                              std::to_string(event.line);
    if (event.kind == SessionEvent::Kind::kCall &&
        !busy.insert(event.line).second) {
      return where + " already has a caller";
    }
    if (event.kind == SessionEvent::Kind::kHangUp &&
        busy.erase(event.line) == 0) {
      return where + " has no caller to hang up";
    }
  }
  return {};
}

} // namespace hosting
