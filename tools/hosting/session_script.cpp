// Session events from the command line or a script file, one per line,
// read by one table of the events and their words.
#include "tools/hosting/session_script.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <span>
#include <streambuf>

#include "quoting/quoting.h"
#include "tools/hosting/caller_options.h"
#include "tools/hosting/host_inputs.h"
#include "tools/hosting/input_checks.h"
#include "tools/hosting/option_list.h"

namespace hosting {
namespace {

using result::Result;
using result::Unexpected;

// The words of one event line.  Spaces and tabs part them; a double or a
// single quote runs to the next of its kind, so a text may hold spaces or
// the other quote, and "" is an empty word.  A quote left open is an
// error: the rest of the line would silently become one text.
Result<std::vector<std::string>> SplitWords(std::string_view text) {
  // A word gathers in `word` across quoted and bare stretches and is stored when a blank or the
  // end of the text closes it. There is no escape character, so a backslash is an ordinary byte.
  std::vector<std::string> words;
  std::string word;
  // Says whether a word has begun, which the length of `word` cannot tell: "" begins a word and
  // adds no bytes, and must still come out as an empty word.
  bool in_word = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const std::size_t end = text.find(c, i + 1);
      if (end == std::string_view::npos) {
        return Unexpected(std::string("a quote (") + c + ") is not closed");
      }
      // A quoted stretch joins what touches it: ab"c d"e is the one word abc de. The other kind of
      // quote inside it is copied as it stands.
      word.append(text.substr(i + 1, end - i - 1));
      in_word = true;
      // The loop's own increment then steps past the closing quote, which would otherwise be taken
      // for an opening one.
      i = end;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (in_word) {
        words.push_back(std::move(word));
        // A string that was moved from holds an unspecified value, so it is emptied before the
        // next word gathers in it.
        word.clear();
        in_word = false;
      }
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) {
    words.push_back(std::move(word));
  }
  return words;
}

// Hex digits, two a byte, blanks between pairs allowed.
std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  // The first digit of a pair while its second is awaited, or -1 between pairs. It decides both
  // whether a blank is allowed and whether the text may end here.
  int high = -1;
  for (const char c : text) {
    // A space is skipped only between pairs: "41 42" gives two bytes, while "4 1" falls through to
    // the digit test and is refused. Tabs are refused anywhere.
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
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  // An odd digit is left over, so the text does not make whole bytes. An empty text does not come
  // here and gives an empty list, not a refusal.
  if (high >= 0) {
    return std::nullopt;
  }
  return bytes;
}

// Reads a decimal number that must fill the whole text. std::from_chars takes a leading minus but
// no plus and no leading blank, and reports a value beyond 64 bits as an error; comparing `at`
// with the end refuses "12x".
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const char *end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) {
    return std::nullopt;
  }
  return value;
}

// "+90", "+30s", "+15m", "+2h", "+1d": seconds the clock moves on.
std::optional<std::uint32_t> Advance(std::string_view text) {
  // The shortest advance is a plus and one digit. Null means that the text is no advance, which
  // lets MakeClock try it as a date instead.
  if (text.size() < 2 || text[0] != '+') {
    return std::nullopt;
  }
  // 64 bits wide so that the multiplication below cannot wrap: ten digits at most, times 86400,
  // stays under 10 to the 15th.
  std::uint64_t unit = 1;
  std::string_view digits = text.substr(1);
  switch (digits.back()) {
  case 's':
    digits.remove_suffix(1);
    break;
  case 'm':
    unit = 60;
    digits.remove_suffix(1);
    break;
  case 'h':
    unit = 3600;
    digits.remove_suffix(1);
    break;
  case 'd':
    unit = 86400;
    digits.remove_suffix(1);
    break;
  default:
    break;
  }
  // "+m" has lost its only character by now and is refused as empty. The limit of ten digits also
  // guarantees that WholeNumber succeeds, which the dereference below relies on.
  if (digits.empty() || digits.size() > 10 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::uint64_t seconds =
      static_cast<std::uint64_t>(*WholeNumber(digits)) * unit;
  // The result must fit 32 bits: "+49710d" is 4294944000 seconds and passes, "+49711d" is
  // 4295030400 and is refused.
  if (seconds > 0xFFFFFFFFu) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(seconds);
}

// What one of an event's words is, and how it is checked as it is read.
enum class Kind {
  kNumber,     // a whole number from `least` to `most`
  kText,       // any bytes
  kHex,        // BYTES
  kAssignment, // KEYWORD=VALUE of the caller's fields
  kFlag,       // an option without a value
  kWords,      // every word left, read by the event itself
};

// One entry of a row's word table. The tables fill it by position, so the order of the fields is
// part of their meaning: adding or moving a field means going through each table.
struct Word {
  // A positional's name as errors say it ("line"), or an option's
  // ("--id").
  std::string_view name;
  std::string_view shown; // in the usage: "LINE", "N", "TEXT"
  Kind kind = Kind::kText;
  // Both bounds are inclusive. CheckValue looks at them for kNumber alone; the tables leave them
  // at 0 for the other kinds when they must reach the fields that follow.
  std::int64_t least = 0, most = 0;
  // Tested by Read once all the words are in, so it holds for options as well: `--from` of receive
  // is an option that must be given.
  bool required = false;
  bool repeated = false; // an option that may come again, kept in order

  bool IsOption() const { return name.starts_with("-"); }
};

constexpr Word Line() {
  return {"line", "LINE", Kind::kNumber, 0, 65535, true};
}
// A positional number that must be given. An optional number is written out in its table instead,
// as `--id` and `--more` are.
constexpr Word Number(std::string_view name, std::string_view shown,
                      std::int64_t least, std::int64_t most) {
  return {name, shown, Kind::kNumber, least, most, true};
}
// Neither TEXT nor `--hex` is marked required, because one may stand for the other. TakeBytes
// decides whether having neither is an error.
constexpr Word Text() { return {"text", "TEXT", Kind::kText}; }
constexpr Word HexOption() { return {"--hex", "BYTES", Kind::kHex}; }

// What was given for each word of an event, checked.
struct Given {
  // This view and `words` point into the constant tables, so a Given may be passed about without
  // keeping a Row alive.
  std::string_view event;
  std::span<const Word> words;
  // An empty list means the word was not given. A flag that was given holds one empty string, so
  // Has works alike for every kind.
  std::vector<std::vector<std::string>> values; // per word, as written
  // Indexed like `values`, with a place for each word of the row. It stays 0 for a word that is no
  // number or was not given, so an optional number needs Has before Number.
  std::vector<std::int64_t> numbers;            // per number word

  bool Has(std::size_t i) const { return !values[i].empty(); }

  // By the word's name in the table, so that a row's maker and its words
  // agree whatever their order.
  std::size_t At(std::string_view name) const {
    std::size_t i = 0;
    while (i + 1 < words.size() && words[i].name != name) {
      ++i;
    }
    // The search stops at the row's last word even when nothing matched, so this is what catches a
    // misspelt name in a maker.
    assert(words[i].name == name); // a maker names only its row's words
    return i;
  }
  bool Has(std::string_view name) const { return Has(At(name)); }
  std::int64_t Number(std::string_view name) const { return numbers[At(name)]; }
  template <class T> T Narrow(std::string_view name) const {
    // The cast loses nothing as long as the row's bounds fit T: the mouse's code is held to 0 to
    // 255 and goes into 8 bits. Whoever widens a range in a table must look at the type its maker
    // asks for.
    return static_cast<T>(Number(name));
  }
  const std::string &Text(std::string_view name) const {
    // There must be a value: the word is required, or the caller has asked Has first. On an empty
    // list back() is undefined.
    return values[At(name)].back();
  }
  std::optional<std::string> Optional(std::string_view name) const {
    return Has(name) ? std::optional<std::string>(Text(name)) : std::nullopt;
  }
  const std::vector<std::string> &All(std::string_view name) const {
    return values[At(name)];
  }
};

// The bytes a request hands the module: its TEXT or its --hex BYTES.
Result<std::vector<std::uint8_t>> TakeBytes(const Given &given, bool required) {
  constexpr std::string_view text = "text", hex = "--hex";
  std::vector<std::uint8_t> bytes;
  // Tested before either is read, so giving both is an error even when one of them is empty.
  if (given.Has(hex) && given.Has(text)) {
    return Unexpected(std::string(given.event) + ": " + std::string(text) +
                      " excludes " + std::string(hex));
  }
  if (given.Has(hex)) {
    const auto parsed = HexBytes(given.Text(hex));
    if (!parsed) {
      // Quotes at most the first 40 characters, so that a long run of bytes does not flood the
      // message.
      return Unexpected("--hex wants hex digits, two a byte, not " +
                        tarselw::QuotedText(given.Text(hex).substr(0, 40)));
    }
    bytes = *parsed;
  } else if (given.Has(text)) {
    bytes.assign(given.Text(text).begin(), given.Text(text).end());
  } else if (required) {
    return Unexpected(std::string("wants a TEXT or --hex BYTES"));
  }
  // The largest count that 16 bits hold passes; 65536 bytes are refused. With nothing given and
  // `required` false, the empty list passes through here as a valid answer.
  if (bytes.size() > 0xFFFF) {
    return Unexpected("holds " + std::to_string(bytes.size()) +
                      " bytes; a request holds at most 65535");
  }
  return bytes;
}

// One event: its name, its words, what it drives and how it is made from
// the words given.  `alternatives` is how many of Event's alternatives,
// from this row's place on, it makes (the clock's two).
struct Row {
  std::string_view name;
  std::span<const Word> words;
  std::string_view drives;
  // Called by Read with the words already checked: numbers lie in their ranges and required words
  // are there. For a row of kWords nothing has been checked, and the maker must do it all.
  Result<Event> (*make)(const Given &);
  std::size_t alternatives = 1;
};

// The bounds of `--id` take in both the signed and the unsigned 32-bit range, so -1 and 4294967295
// are both accepted.
constexpr Word kCallWords[] = {
    Line(),
    {"--id", "N", Kind::kNumber, INT32_MIN, UINT32_MAX},
    {"--first", "TEXT", Kind::kText},
    {"--middle", "TEXT", Kind::kText},
    {"--last", "TEXT", Kind::kText},
    {"--handle", "TEXT", Kind::kText},
    {"--user", "KEYWORD=VALUE", Kind::kAssignment, 0, 0, false, true},
    {"--fill-fields", "", Kind::kFlag},
};
constexpr Word kLineWords[] = {Line()};
constexpr Word kButtonWords[] = {
    Line(), Number("id", "ID", 0, 65535), {"--missing", "", Kind::kFlag}};
constexpr Word kDialogWords[] = {Line(), Number("result", "RESULT", 0, 65535)};
constexpr Word kCommandWords[] = {Line(), Text(), HexOption()};
constexpr Word kReceiveWords[] = {
    Line(),
    Text(),
    HexOption(),
    {"--from", "SENDER", Kind::kNumber, 0, UINT32_MAX, true}};
constexpr Word kDataWords[] = {
    Line(),
    Text(),
    HexOption(),
    {"--more", "N", Kind::kNumber, INT16_MIN, INT16_MAX}};
constexpr Word kMouseWords[] = {Line(), Number("code", "CODE", 0, 255),
                                Number("x", "X", 0, 65535),
                                Number("y", "Y", 0, 65535)};
constexpr Word kActivateWords[] = {Line(), Number("active", "0|1", 0, 1)};
constexpr Word kResizeWords[] = {Line(), Number("width", "WIDTH", 0, 65535),
                                 Number("height", "HEIGHT", 0, 65535)};
// One positional takes one word, so bytes written with blanks between the pairs must stand in
// quotes. They are kept as text here and decoded by the row's maker.
constexpr Word kBroadcastWords[] = {
    Line(), {"bytes", "BYTES", Kind::kText, 0, 0, true}};
constexpr Word kSetWords[] = {
    Line(), {"--user", "KEYWORD=VALUE", Kind::kAssignment, 0, 0, true, true}};
// Two forms share this word, so it is read as text and MakeClock tells them apart. The date holds
// a space and needs quotes in a script line.
constexpr Word kClockWords[] = {
    {"when", "\"YYYY-MM-DD HH:MM:SS\"|+N[s|m|h|d]", Kind::kText, 0, 0, true}};
constexpr Word kExpectWords[] = {
    {"what", kExpectationWords, Kind::kWords, 0, 0, true}};

std::uint16_t LineGiven(const Given &given) {
  return given.Narrow<std::uint16_t>("line");
}

Result<Event> MakeCall(const Given &given) {
  CallerOptions caller;
  // The id is set only when it was given, so that an absent `--id` is not mistaken for an id of 0.
  if (given.Has("--id")) {
    caller.id = given.Number("--id");
  }
  caller.first = given.Optional("--first");
  caller.middle = given.Optional("--middle");
  caller.last = given.Optional("--last");
  caller.handle = given.Optional("--handle");
  caller.user = given.All("--user");
  caller.fill_fields = given.Has("--fill-fields");
  // The fields are checked together before Caller builds the arrival from them, so a refusal comes
  // out as an error of this event.
  if (auto checked = caller.Check(); !checked) {
    return Unexpected(std::move(checked).error());
  }
  const std::uint16_t line = LineGiven(given);
  return events::Call{line, caller.Caller(line)};
}

// Runs `make` on the bytes once TakeBytes has accepted them, and passes its error on otherwise.
// `make` is called before this returns, so the rows' lambdas may capture their Given by reference.
template <class Make>
Result<Event> MakeBytesEvent(const Given &given, bool required, Make &&make) {
  auto bytes = TakeBytes(given, required);
  if (!bytes) {
    return Unexpected(std::move(bytes).error());
  }
  return make(std::move(*bytes));
}

Result<Event> MakeClock(const Given &given) {
  const std::string &when = given.Text("when");
  // The advance is tried first. What it refuses, an advance too large for 32 bits included, goes
  // on to ParseClock, and the message below then names both forms.
  if (const auto seconds = Advance(when)) {
    return events::AdvanceClock{*seconds};
  }
  const auto value = ParseClock(when);
  if (!value) {
    return Unexpected(value.error() + ", nor +N[s|m|h|d]");
  }
  return events::SetClock{*value};
}

Result<Event> MakeExpect(const Given &given) {
  auto expected = ParseExpectation(given.All("what"));
  if (!expected) {
    return Unexpected(std::move(expected).error());
  }
  return events::Expect{std::move(*expected)};
}

// The events, in the order of Event's alternatives.
constexpr Row kRows[] = {
    {"call", kCallWords,
     "a caller arrives: PLUGTYPE, the broadcasts, "
     "PLUGPROCESS",
     MakeCall},
    {"hangup", kLineWords, "the caller leaves: the broadcasts, PLUGDESTROY",
     [](const Given &g) -> Result<Event> {
       return events::HangUp{LineGiven(g)};
     }},
    {"button", kButtonWords,
     "PLUGBUTTON: a button of the line's window (--missing: one it lacks, "
     "meant)",
     [](const Given &g) -> Result<Event> {
       return events::Button{LineGiven(g), g.Narrow<std::uint16_t>("id"),
                             g.Has("--missing")};
     }},
    {"dialog", kDialogWords, "PLUGDIALOG: the window ends with RESULT",
     [](const Given &g) -> Result<Event> {
       return events::Dialog{LineGiven(g), g.Narrow<std::uint16_t>("result")};
     }},
    {"command", kCommandWords, "PLUGCOMMAND with TEXT or --hex BYTES",
     [](const Given &g) {
       return MakeBytesEvent(g, true, [&](std::vector<std::uint8_t> b) {
         return Event(events::Command{LineGiven(g), std::move(b)});
       });
     }},
    {"receive", kReceiveWords, "PLUGRECEIVE with TEXT or --hex BYTES",
     [](const Given &g) {
       return MakeBytesEvent(g, true, [&](std::vector<std::uint8_t> b) {
         return Event(events::Receive{LineGiven(g), std::move(b),
                                      g.Narrow<std::uint32_t>("--from")});
       });
     }},
    {"data", kDataWords, "PLUGDATA with TEXT, --hex BYTES or none",
     [](const Given &g) {
       return MakeBytesEvent(g, false, [&](std::vector<std::uint8_t> b) {
         // Without `--more` the event carries 0; the test is needed because Narrow alone could not
         // tell an absent option from a given 0.
         return Event(events::Data{LineGiven(g), std::move(b),
                                   g.Has("--more")
                                       ? g.Narrow<std::int16_t>("--more")
                                       : std::int16_t{0}});
       });
     }},
    {"mouse", kMouseWords, "PLUGMOUSE",
     [](const Given &g) -> Result<Event> {
       return events::Mouse{LineGiven(g), g.Narrow<std::uint8_t>("code"),
                            g.Narrow<std::uint16_t>("x"),
                            g.Narrow<std::uint16_t>("y")};
     }},
    {"activate", kActivateWords, "PLUGACTIVATE",
     [](const Given &g) -> Result<Event> {
       return events::Activate{LineGiven(g), g.Number("active") != 0};
     }},
    {"paint", kLineWords, "PLUGPAINT, no device, all of it",
     [](const Given &g) -> Result<Event> {
       return events::Paint{LineGiven(g)};
     }},
    {"resize", kResizeWords, "PLUGRESIZE",
     [](const Given &g) -> Result<Event> {
       return events::Resize{LineGiven(g), g.Narrow<std::uint16_t>("width"),
                             g.Narrow<std::uint16_t>("height")};
     }},
    {"broadcast", kBroadcastWords, "PLUGBROADCAST with these raw bytes",
     [](const Given &g) -> Result<Event> {
       // Bad digits and too many bytes share one message. An empty quoted word counts as given and
       // makes a broadcast of no bytes.
       const auto parsed = HexBytes(g.Text("bytes"));
       if (!parsed || parsed->size() > 0xFFFF) {
         return Unexpected(std::string(
             "broadcast wants the message in hex digits, two a byte, at most "
             "65535 bytes"));
       }
       return events::Broadcast{LineGiven(g), *parsed};
     }},
    {"set", kSetWords, "the caller's fields change",
     [](const Given &g) -> Result<Event> {
       return events::Set{LineGiven(g), g.All("--user")};
     }},
    {"clock", kClockWords, "the host's clock is set, or moves on", MakeClock,
     2},
    {"expect", kExpectWords,
     "what the module is expected to have done on the line", MakeExpect},
};

// Adds up how many of Event's alternatives the rows stand for, for the check below. Only the
// number is compared, not the order: a new kind of event must take the same place in kRows as in
// Event, or EventName gives wrong names.
constexpr std::size_t Alternatives() {
  std::size_t n = 0;
  for (const Row &row : kRows) {
    n += row.alternatives;
  }
  return n;
}
static_assert(Alternatives() == std::variant_size_v<Event>,
              "one row of the table for each kind of event");

// The match is exact, case included. Null means there is no such event.
const Row *RowNamed(std::string_view name) {
  for (const Row &row : kRows) {
    if (row.name == name) {
      return &row;
    }
  }
  return nullptr;
}

std::string Names() {
  std::string names;
  for (const Row &row : kRows) {
    names += (names.empty() ? "" : ", ") + std::string(row.name);
  }
  return names;
}

// A word that is an option's name rather than a value: "--x" and "-x",
// but not "-", "--" or a negative number.
bool LooksLikeOption(std::string_view word) {
  // "-5" is a value and "-x" an option; "-.5" counts as an option too, since only a digit right
  // after the minus makes a number.
  return word.size() > 1 && word[0] == '-' &&
         !(word[1] >= '0' && word[1] <= '9') && word != "--";
}

// Checks one value of word `w` as it is read.
Result<void> CheckValue(const Word &w, const std::string &value,
                        std::int64_t &number) {
  // Numbers and assignments are checked here. Hex digits, the clock's text and an expectation's
  // words are left to the row's maker, which also needs the result of reading them.
  switch (w.kind) {
  case Kind::kNumber:
    // An empty string from ReadWholeNumber means success, and `number` then holds the value.
    if (std::string why = ReadWholeNumber(value, w.least, w.most, number);
        !why.empty()) {
      return Unexpected(std::string(w.name) + ": " + why);
    }
    return {};
  case Kind::kAssignment:
    if (auto checked = CheckUserInput(value); !checked) {
      return Unexpected(std::string(w.name) + ": " + checked.error());
    }
    return {};
  default:
    return {};
  }
}

// The words after the event's name, by the row's words.
Result<Event> Read(const Row &row, std::vector<std::string> &words) {
  Given given{row.name, row.words,
              std::vector<std::vector<std::string>>(row.words.size()),
              std::vector<std::int64_t>(row.words.size())};
  // Such a row skips the option reading below, so words that start with dashes reach the event's
  // own parser untouched. Word 0 is the event's name and is left out.
  if (row.words.size() == 1 && row.words[0].kind == Kind::kWords) {
    given.values[0].assign(std::make_move_iterator(words.begin() + 1),
                           std::make_move_iterator(words.end()));
    return row.make(given);
  }
  const std::string name(row.name);
  // Kept rather than reported at once, so that a bad value or a missing required word is named
  // first: "hangup --x" says that the line is required.
  std::optional<std::string> extra; // the first word nothing takes
  std::size_t positional = 0;
  bool options_ended = false;
  // Gives the next place for a positional, passing over the options in the table. `positional`
  // lives outside the lambda, so each place is handed out once, in table order.
  auto next_positional = [&]() -> std::optional<std::size_t> {
    for (; positional < row.words.size(); ++positional) {
      if (!row.words[positional].IsOption()) {
        return positional++;
      }
    }
    return std::nullopt;
  };
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string &word = words[i];
    // The first "--" is dropped and makes all later words positionals, so a TEXT may look like an
    // option: command 1 -- --hex sends the text "--hex". A second "--" is an ordinary word.
    if (!options_ended && word == "--") {
      options_ended = true;
      continue;
    }
    if (options_ended || !LooksLikeOption(word)) {
      if (const auto at = next_positional()) {
        given.values[*at].push_back(std::move(word));
      } else if (!extra) {
        extra = word;
      }
      continue;
    }
    // Splits at the first equals sign; without one, substr takes the whole word. Later signs
    // belong to the value, so --user=A=1 gives the value A=1.
    const std::size_t equals = word.find('=');
    const std::string_view option = std::string_view(word).substr(0, equals);
    const auto found =
        std::find_if(row.words.begin(), row.words.end(), [&](const Word &w) {
          return w.IsOption() && w.name == option;
        });
    // An unknown option is set aside alone and the word after it is read as usual: in "hangup --x
    // 5" the 5 still becomes the line, and the error names --x.
    if (found == row.words.end() || !option.starts_with("--")) {
      if (!extra) {
        extra = word;
      }
      continue;
    }
    const auto at = static_cast<std::size_t>(found - row.words.begin());
    const std::string wants = name + ": " + std::string(option);
    if (!found->repeated && given.Has(at)) {
      return Unexpected(wants + " is given more than once");
    }
    std::vector<std::string> &values = given.values[at];
    if (found->kind == Kind::kFlag) {
      if (equals != std::string::npos) {
        return Unexpected(wants + " takes no value");
      }
      // The empty string is what makes Has true for the flag.
      values.emplace_back();
    } else if (equals != std::string::npos && equals + 1 < word.size()) {
      values.push_back(word.substr(equals + 1));
    } else if (!found->repeated || equals != std::string::npos) {
      // A single value is the next word, whatever it looks like.
      if (i + 1 == words.size()) {
        return Unexpected(wants + " wants a value");
      }
      // Moving `i` on keeps the value from being read again as a word of its own.
      values.push_back(std::move(words[++i]));
    } else {
      // A repeated option takes every word up to the next option.
      const std::size_t before = values.size();
      // Positionals are swallowed as well: in "call --user A=1 5" the 5 goes to --user. The line
      // must come before the option, or after a "--", which is left here for the outer loop to
      // see.
      while (i + 1 < words.size() && !LooksLikeOption(words[i + 1]) &&
             words[i + 1] != "--") {
        values.push_back(std::move(words[++i]));
      }
      if (values.size() == before) {
        return Unexpected(wants + " wants a value");
      }
    }
  }
  // Values are checked after the whole line is read, in the order of the table. When several are
  // bad, the one whose word comes first in the row is reported, not the one typed first.
  for (std::size_t i = 0; i < row.words.size(); ++i) {
    for (const std::string &value : given.values[i]) {
      if (auto checked = CheckValue(row.words[i], value, given.numbers[i]);
          !checked) {
        return Unexpected(name + ": " + checked.error());
      }
    }
  }
  for (const Word &w : row.words) {
    // `w` refers to an element of row.words, so the pointer difference is its index into `values`.
    if (w.required && given.values[&w - row.words.data()].empty()) {
      return Unexpected(name + ": " + std::string(w.name) + " is required");
    }
  }
  if (extra) {
    return Unexpected(name + ": " + quoting::QuotedPrefix(*extra) +
                      (LooksLikeOption(*extra)
                           ? " is no option of " + name
                           : std::string(" is one word too many")));
  }
  return row.make(given);
}

// Brackets mark what may be left out and dots what may be repeated: the row of set reads "set LINE
// --user KEYWORD=VALUE...", while an optional flag reads "[--missing]".
std::string Usage(const Row &row) {
  std::string usage(row.name);
  for (const Word &w : row.words) {
    std::string word(w.IsOption() ? w.name : w.shown);
    if (w.IsOption() && w.kind != Kind::kFlag) {
      word += " " + std::string(w.shown);
    }
    if (!w.required) {
      word = "[" + word + "]";
    }
    usage += " " + word + (w.repeated ? "..." : "");
  }
  return usage;
}

// Reads one line of at most kMostScriptLineBytes into `text`: false at the
// end of the stream; `too_long` when the line goes on past the bound, whose
// rest is not read.
bool ReadLine(std::istream &in, std::string &text, bool &too_long) {
  text.clear();
  too_long = false;
  // Reading byte by byte from the buffer lets the loop stop at the bound, so an endless line never
  // has to be held in memory.
  std::streambuf *buffer = in.rdbuf();
  if (buffer == nullptr || !in.good()) {
    return false;
  }
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // Reading from the buffer does not touch the stream's state, so the end is recorded by hand.
      // A last line without a newline is still returned, and the next call then finds the stream
      // no longer good.
      in.setstate(std::ios::eofbit);
      return !text.empty();
    }
    if (c == '\n') {
      return true;
    }
    // Tested after the newline, so a line of exactly kMostScriptLineBytes passes. The byte that
    // breaks the bound has been taken from the stream and is dropped.
    if (text.size() == kMostScriptLineBytes) {
      too_long = true;
      return true;
    }
    text.push_back(static_cast<char>(c));
  }
}

} // namespace

// The clock's events belong to no line and answer 0, which is also a valid line number. Check the
// kind of event before trusting a 0.
std::uint16_t LineOf(const Event &event) {
  return std::visit(
      [](const auto &e) -> std::uint16_t {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, events::Expect>) {
          return e.expectation.line;
        } else if constexpr (std::is_same_v<T, events::SetClock> ||
                             std::is_same_v<T, events::AdvanceClock>) {
          return 0;
        } else {
          return e.line;
        }
      },
      event);
}

std::string_view EventName(const Event &event) {
  std::size_t first = 0;
  for (const Row &row : kRows) {
    // Each row covers as many indexes as it makes alternatives: the clock's row starts at 13 and
    // covers 13 and 14, so expect is 15.
    if (event.index() < first + row.alternatives) {
      return row.name;
    }
    first += row.alternatives;
  }
  return {};
}

std::string EventUsage() {
  std::string text;
  for (const Row &row : kRows) {
    std::string usage = "  " + Usage(row);
    text += usage + "\n      " + std::string(row.drives) + "\n";
  }
  return text;
}

// There are three outcomes: an error, an event, or an empty optional for a blank line or a
// comment. A # starts a comment only as the first character that is not a blank; further on it is
// part of a word.
Result<std::optional<SessionEvent>> ParseEvent(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos || text[start] == '#') {
    return std::optional<SessionEvent>();
  }
  const std::string_view shown = text.substr(start);
  auto words = SplitWords(text);
  if (!words) {
    return Unexpected(words.error() + ": " + quoting::QuotedPrefix(shown));
  }
  // The first word exists: the test above found a character that is no blank, and SplitWords makes
  // at least one word of it or fails.
  const Row *row = RowNamed((*words)[0]);
  if (row == nullptr) {
    return Unexpected(quoting::QuotedPrefix((*words)[0]) +
                      " is no event; the events are: " + Names() + ": " +
                      quoting::QuotedPrefix(shown));
  }
  Result<Event> event = Read(*row, *words);
  if (!event) {
    return Unexpected(std::move(event).error() + ": " +
                      quoting::QuotedPrefix(shown));
  }
  // `where` stays empty here. ScriptReader fills it in for a script, and EventOrder counts the
  // events that have none.
  return std::optional<SessionEvent>(SessionEvent{std::move(*event), {}});
}

ScriptReader::ScriptReader(std::istream &in, std::string source)
    : in_(in), source_(std::move(source)) {}

// Goes on until a line holds an event; an empty optional means the script has ended. Stop at an
// error: after a line that was too long, the next read would begin in the middle of it.
Result<std::optional<SessionEvent>> ScriptReader::Next() {
  std::string text;
  bool too_long = false;
  while (ReadLine(in_, text, too_long)) {
    // Counts each line read, blank lines and comments included, so that the number agrees with
    // what an editor shows.
    const std::string where = source_ + ":" + std::to_string(++number_);
    if (too_long) {
      return Unexpected(where + ": the line is longer than " +
                        std::to_string(kMostScriptLineBytes) +
                        " bytes: " + quoting::QuotedPrefix(text));
    }
    auto parsed = ParseEvent(text);
    if (!parsed) {
      return Unexpected(where + ": " + parsed.error());
    }
    if (*parsed) {
      (*parsed)->where = where;
      return parsed;
    }
  }
  return std::optional<SessionEvent>();
}

// Reads the whole script before anything is played. The first error drops the events already read,
// so a script with a mistake near its end gives none.
Result<std::vector<SessionEvent>> ParseScript(std::istream &in,
                                              const std::string &source) {
  ScriptReader reader(in, source);
  std::vector<SessionEvent> events;
  for (;;) {
    auto next = reader.Next();
    if (!next) {
      return Unexpected(std::move(next).error());
    }
    if (!*next) {
      return events;
    }
    events.push_back(std::move(**next));
  }
}

Result<void> EventOrder::Take(const SessionEvent &event) {
  ++taken_;
  const std::uint16_t line = LineOf(event.what);
  const std::string where =
      (event.where.empty() ? "event " + std::to_string(taken_) : event.where) +
      ": line " + std::to_string(line);
  if (std::holds_alternative<events::Call>(event.what)) {
    // One call both tests and marks the line: insert says false when the line was in the set
    // already.
    if (!busy_.insert(line).second) {
      return Unexpected(where + " already has a caller");
    }
    // The new caller is already in the set, so the size counts it: with `max_lines_` at 2, a third
    // caller makes it 3 and is refused.
    if (busy_.size() > max_lines_) {
      return Unexpected((event.where.empty() ? "event " + std::to_string(taken_)
                                             : event.where) +
                        ": the call on line " + std::to_string(line) +
                        " would be caller " + std::to_string(busy_.size()) +
                        " on at once, more than --max-lines " +
                        std::to_string(max_lines_));
    }
  } else if (std::holds_alternative<events::HangUp>(event.what)) {
    // erase answers how many entries it removed, so 0 means nobody was on the line. A line freed
    // here may take a new call later.
    if (busy_.erase(line) == 0) {
      return Unexpected(where + " has no caller to hang up");
    }
  } else if (std::holds_alternative<events::SetClock>(event.what) ||
             std::holds_alternative<events::AdvanceClock>(event.what) ||
             std::holds_alternative<events::Expect>(event.what)) {
    // What a line did stays to be checked after it hung up.
  } else if (busy_.count(line) == 0) {
    // Every other kind of event acts on a caller who is on, so it is refused both before the
    // line's first call and after its hang-up.
    return Unexpected(where + " has no caller: a call comes first");
  }
  return {};
}

// Walks the list with a fresh EventOrder, so no caller is on at the start, and returns the first
// refusal. Callers still on at the end are no error.
Result<void> CheckEvents(const std::vector<SessionEvent> &events) {
  EventOrder order;
  for (const SessionEvent &event : events) {
    if (auto taken = order.Take(event); !taken) {
      return taken;
    }
  }
  return {};
}

} // namespace hosting
