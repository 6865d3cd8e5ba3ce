// Session events from the command line or a script file, one per line.
#include "tools/hosting/session_script.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>

#include "tools/hosting/caller_options.h"
#include "tools/hosting/host_inputs.h"
#include "tools/hosting/number_option.h"
#include "tools/hosting/usage_words.h"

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
// Quoted and bare pieces with no blank between them join into one word: ab"c d"e gives the single
// word abc de. On an open quote the words found so far come back along with the error, so callers
// look at `error` first.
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
      // The text between the quotes is taken as it stands, with no escapes. Setting `in_word` even
      // when nothing was appended is what makes "" count as an empty word.
      word.append(text.substr(i + 1, end - i - 1));
      in_word = true;
      // Stops on the closing quote; the loop's own step then moves past it.
      i = end;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // A run of blanks ends a word once and adds no empty ones. A carriage return counts as a
      // blank, so lines from a CRLF file read the same.
      if (in_word) {
        out.words.push_back(std::move(word));
        // A moved-from string has no promised content, so it is cleared before the next word
        // starts.
        word.clear();
        in_word = false;
      }
    } else {
      word += c;
      in_word = true;
    }
  }
  // The last word has no blank after it to end it.
  if (in_word) {
    out.words.push_back(std::move(word));
  }
  return out;
}

// Hex digits, two a byte, blanks between pairs allowed.
std::optional<std::vector<std::uint8_t>> HexBytes(const std::string &text) {
  std::vector<std::uint8_t> bytes;
  // The first digit of a pair waits here; -1 means the loop stands between two bytes. Only there
  // is a blank accepted, so "48 69" gives two bytes while "4 8" is refused.
  int high = -1;
  for (const char c : text) {
    if (c == ' ' && high < 0) {
      continue;
    }
    int digit = -1;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    }
    if (digit < 0) {
      return std::nullopt;
    }
    if (high < 0) {
      high = digit;
    } else {
      // The pair is complete: "4f" gives 4 * 16 + 15 = 79.
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  // An odd number of digits leaves half a byte over, which refuses the whole text. An empty text
  // passes and gives no bytes.
  if (high >= 0) {
    return std::nullopt;
  }
  return bytes;
}

// "+90", "+30s", "+15m", "+2h", "+1d": seconds the clock moves on.
std::optional<std::uint32_t> Advance(const std::string &text) {
  // Two characters at least, so `digits` is not empty when its last character is read below.
  if (text.size() < 2 || text[0] != '+') {
    return std::nullopt;
  }
  std::uint64_t unit = 1;
  std::string digits = text.substr(1);
  switch (digits.back()) {
  case 's':
    digits.pop_back();
    break;
  case 'm':
    unit = 60;
    digits.pop_back();
    break;
  case 'h':
    unit = 3600;
    digits.pop_back();
    break;
  case 'd':
    unit = 86400;
    digits.pop_back();
    break;
  default:
    break;
  }
  // A bare unit such as "+h" has no digits left here. Ten digits at most keep both the conversion
  // and the product within 64 bits: 9999999999 days is about 8.6e14 seconds.
  if (digits.empty() || digits.size() > 10 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const std::uint64_t seconds = std::stoull(digits) * unit;
  // The result must fit the event's 32-bit number: "+49710d" is 4294944000 seconds and passes,
  // "+49711d" is 4295030400 and does not.
  if (seconds > 0xFFFFFFFFu) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(seconds);
}

using Kind = SessionEvent::Kind;

// A line's number: 1 to 65535.
CLI::Option *AddLine(CLI::App &sub, SessionEvent &event) {
  return AddNumberOption(sub, "line", event.line, 0, 65535, "The line")
      ->required();
}

// The bytes a request hands the module: a TEXT, or --hex BYTES.
struct BytesArgs {
  std::optional<std::string> text, hex;
};
void AddBytes(CLI::App &sub, BytesArgs &bytes, bool required) {
  CLI::Option *text = sub.add_option("text", bytes.text, "The bytes as text");
  CLI::Option *hex = sub.add_option("--hex", bytes.hex, "The bytes in hex");
  text->excludes(hex);
  if (required) {
    // One of the two: checked after parsing.
  }
}

// Turns what the parser stored into the request's bytes and returns the complaint, or an empty
// string when all is well. With neither form given and `required` false, `bytes` is left as it was
// and that is no error.
std::string TakeBytes(const BytesArgs &args, bool required,
                      std::vector<std::uint8_t> &bytes) {
  if (args.hex) {
    const auto parsed = HexBytes(*args.hex);
    if (!parsed) {
      // Only the first 40 characters are quoted, so a long argument does not flood the message.
      return "--hex wants hex digits, two a byte, not " +
             tarselw::QuotedText(args.hex->substr(0, 40));
    }
    bytes = *parsed;
  } else if (args.text) {
    bytes.assign(args.text->begin(), args.text->end());
  } else if (required) {
    return "wants a TEXT or --hex BYTES";
  }
  if (bytes.size() > 0xFFFF) {
    return "holds " + std::to_string(bytes.size()) +
           " bytes; a request holds at most 65535";
  }
  return {};
}

} // namespace

// Splits the line into words, hands an expectation to its own parser and the rest to a CLI11
// parser built anew for each call, then converts what the options could not store directly. The
// event's `where` stays empty; ParseScript fills it in.
EventParse ParseEvent(const std::string &text) {
  // The test for '#' looks at the first character that is not blank, so an indented comment is
  // skipped too. The empty result has neither event nor error.
  const auto start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos || text[start] == '#') {
    return {};
  }
  Words words = SplitWords(text);
  if (!words.error.empty()) {
    return {std::nullopt,
            words.error + ": " + QuotedPrefix(text.substr(start))};
  }
  // Expectations have a grammar of their own, so they branch off before the command parser, which
  // has no "expect" subcommand. The keyword itself is not passed on.
  if (!words.words.empty() && words.words[0] == "expect") {
    ExpectationParse expected =
        ParseExpectation({words.words.begin() + 1, words.words.end()});
    if (!expected.expectation) {
      return {std::nullopt,
              expected.error + ": " + QuotedPrefix(text.substr(start))};
    }
    SessionEvent event;
    event.kind = Kind::kExpect;
    // The line is copied to the event as well, where code that handles events of every kind looks
    // for it.
    event.line = expected.expectation->line;
    event.expectation = std::move(*expected.expectation);
    return {std::move(event), {}};
  }

  // The options below write into these variables by reference, so they must stay alive until
  // parsing is over. Subcommands can share a field, since exactly one of them is accepted per
  // line.
  SessionEvent event;
  CallerOptions caller;
  BytesArgs bytes;
  std::string clock;
  std::vector<std::string> user;

  CLI::App app{"session event"};
  app.require_subcommand(1, 1);
  // Without a name this removes the help flag CLI11 adds by itself, so --help in an event is not
  // taken as a request for help.
  app.set_help_flag();
  auto sub = [&app](const char *name, const char *help) {
    CLI::App *command = app.add_subcommand(name, help);
    command->set_help_flag();
    return command;
  };
  CLI::App *call_sub = sub("call", "A caller arrives");
  AddLine(*call_sub, event);
  AddCallerOptions(*call_sub, caller);
  CLI::App *hangup_sub = sub("hangup", "A caller hangs up");
  AddLine(*hangup_sub, event);
  CLI::App *button_sub = sub("button", "PLUGBUTTON");
  AddLine(*button_sub, event);
  AddNumberOption(*button_sub, "id", event.number, 0, 65535, "The button's id")
      ->required();
  CLI::App *dialog_sub = sub("dialog", "PLUGDIALOG");
  AddLine(*dialog_sub, event);
  AddNumberOption(*dialog_sub, "result", event.number, 0, 65535,
                  "The dialog's result")
      ->required();
  CLI::App *command_sub = sub("command", "PLUGCOMMAND");
  AddLine(*command_sub, event);
  AddBytes(*command_sub, bytes, true);
  CLI::App *receive_sub = sub("receive", "PLUGRECEIVE");
  AddLine(*receive_sub, event);
  AddBytes(*receive_sub, bytes, true);
  // A sender may use all 32 bits of `number`, unlike the ids and results above, which stop at
  // 65535.
  receive_sub->add_option("--from", event.number, "The sender")
      ->required()
      ->check(CLI::Range(std::uint64_t{0}, std::uint64_t{0xFFFFFFFF}));
  CLI::App *data_sub = sub("data", "PLUGDATA");
  AddLine(*data_sub, event);
  AddBytes(*data_sub, bytes, false);
  // Signed, so it cannot be parsed straight into the unsigned `event.number`; it is moved there
  // after parsing.
  std::int16_t more = 0;
  data_sub->add_option("--more", more, "Data's \"more\" (-32768 to 32767)");
  CLI::App *mouse_sub = sub("mouse", "PLUGMOUSE");
  AddLine(*mouse_sub, event);
  AddNumberOption(*mouse_sub, "code", event.number, 0, 255, "The mouse's code")
      ->required();
  AddNumberOption(*mouse_sub, "x", event.x, 0, 65535, "X")->required();
  AddNumberOption(*mouse_sub, "y", event.y, 0, 65535, "Y")->required();
  CLI::App *activate_sub = sub("activate", "PLUGACTIVATE");
  AddLine(*activate_sub, event);
  AddNumberOption(*activate_sub, "active", event.number, 0, 1, "1 or 0")
      ->required();
  CLI::App *paint_sub = sub("paint", "PLUGPAINT");
  AddLine(*paint_sub, event);
  CLI::App *resize_sub = sub("resize", "PLUGRESIZE");
  AddLine(*resize_sub, event);
  AddNumberOption(*resize_sub, "width", event.x, 0, 65535, "The width")
      ->required();
  AddNumberOption(*resize_sub, "height", event.y, 0, 65535, "The height")
      ->required();
  CLI::App *broadcast_sub = sub("broadcast", "PLUGBROADCAST");
  AddLine(*broadcast_sub, event);
  std::string raw;
  broadcast_sub->add_option("bytes", raw, "The message in hex")->required();
  CLI::App *set_sub = sub("set", "The caller's fields change");
  AddLine(*set_sub, event);
  set_sub->add_option("--user", user, "KEYWORD=VALUE")
      ->required()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::Validator(
          [](std::string &assignment) {
            // The assignment is tried on a throwaway record, and a returned message makes CLI11
            // reject the option. A bad one thus fails while the line is read; the event itself
            // carries only the texts.
            tarselw::UserRecord scratch;
            return SetUserInput(scratch, assignment);
          },
          ""));
  CLI::App *clock_sub = sub("clock", "The host's clock");
  clock_sub->add_option("when", clock, "\"YYYY-MM-DD HH:MM:SS\" or +N[s|m|h|d]")
      ->required();

  // The parser takes the words last first.
  std::reverse(words.words.begin(), words.words.end());
  try {
    app.parse(words.words);
  } catch (const CLI::ParseError &e) {
    return {std::nullopt, UsageWords(e, app, "event") + ": " +
                              QuotedPrefix(text.substr(start))};
  }
  auto failed = [&](const std::string &why) {
    return EventParse{std::nullopt,
                      why + ": " + QuotedPrefix(text.substr(start))};
  };
  const std::pair<CLI::App *, Kind> kinds[] = {
      {call_sub, Kind::kCall},         {hangup_sub, Kind::kHangUp},
      {button_sub, Kind::kButton},     {dialog_sub, Kind::kDialog},
      {command_sub, Kind::kCommand},   {receive_sub, Kind::kReceive},
      {data_sub, Kind::kData},         {mouse_sub, Kind::kMouse},
      {activate_sub, Kind::kActivate}, {paint_sub, Kind::kPaint},
      {resize_sub, Kind::kResize},     {broadcast_sub, Kind::kBroadcast},
      {set_sub, Kind::kSet},           {clock_sub, Kind::kClock},
  };
  // Exactly one subcommand was required, so one entry matches and replaces the default kind.
  for (const auto &[command, kind] : kinds) {
    if (command->parsed()) {
      event.kind = kind;
    }
  }
  // Only kinds with something left to convert have a case; for the others the options have already
  // filled the event.
  switch (event.kind) {
  case Kind::kCall:
    // Built only now because it needs the line number, which is known once parsing is done.
    event.caller = caller.Caller(event.line);
    break;
  case Kind::kCommand:
  case Kind::kReceive:
  case Kind::kData:
    // Command and receive must have bytes; data may come without them.
    if (std::string why =
            TakeBytes(bytes, event.kind != Kind::kData, event.bytes);
        !why.empty()) {
      return failed(why);
    }
    if (event.kind == Kind::kData) {
      // Going through 16 bits keeps the bit pattern and leaves the upper half zero: -1 is stored
      // as 65535, not 4294967295.
      event.number = static_cast<std::uint16_t>(more);
    }
    break;
  case Kind::kBroadcast: {
    const auto parsed = HexBytes(raw);
    if (!parsed || parsed->size() > 0xFFFF) {
      return failed("broadcast wants the message in hex digits, two a "
                    "byte, at most 65535 bytes");
    }
    event.bytes = *parsed;
    break;
  }
  case Kind::kSet:
    event.user = std::move(user);
    break;
  case Kind::kClock:
    // The relative form is tried first, and whatever it refuses is read as a date. The error
    // therefore names both forms.
    if (const auto seconds = Advance(clock)) {
      event.advance = true;
      event.number = *seconds;
    } else {
      std::string error;
      event.number = ParseClock(clock, error);
      if (!error.empty()) {
        return failed(error + ", nor +N[s|m|h|d]");
      }
    }
    break;
  default:
    break;
  }
  return {std::move(event), {}};
}

// Stops at the first bad line.
ScriptParse ParseScript(std::istream &in, const std::string &source) {
  ScriptParse out;
  std::string text;
  // Blank and comment lines are counted too, so the number in a message is the line's place in the
  // source.
  for (int number = 1; std::getline(in, text); ++number) {
    EventParse parsed = ParseEvent(text);
    const std::string where = source + ":" + std::to_string(number);
    if (!parsed.error.empty()) {
      return {{}, where + ": " + parsed.error};
    }
    if (parsed.event) {
      parsed.event->where = where;
      out.events.push_back(std::move(*parsed.event));
    }
  }
  return out;
}

// Replays only the arrivals and hang-ups, keeping the set of lines in use. Call 1, hangup 1, call
// 1 passes; a second call 1 without the hang-up is refused.
std::string CheckEvents(const std::vector<SessionEvent> &events) {
  std::set<std::uint16_t> busy;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const SessionEvent &event = events[i];
    // Events that did not come from a script have no `where` and are named by position, counted
    // from 1.
    const std::string where =
        (event.where.empty() ? "event " + std::to_string(i + 1) : event.where) +
        ": line " + std::to_string(event.line);
    switch (event.kind) {
    case SessionEvent::Kind::kCall:
      // The insertion is also the test: it reports false when the line was already in the set.
      if (!busy.insert(event.line).second) {
        return where + " already has a caller";
      }
      break;
    case SessionEvent::Kind::kHangUp:
      // Erasing nothing means nobody was on the line.
      if (busy.erase(event.line) == 0) {
        return where + " has no caller to hang up";
      }
      break;
    case SessionEvent::Kind::kClock:
    case SessionEvent::Kind::kExpect:
      break; // what a line did stays to be checked after it hung up
    default:
      if (busy.count(event.line) == 0) {
        return where + " has no caller: a call comes first";
      }
      break;
    }
  }
  // Callers still on at the end are no error.
  return {};
}

} // namespace hosting
