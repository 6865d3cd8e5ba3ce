// Expectations of a session script, read and checked.
#include "tools/hosting/expectation.h"

#include <charconv>

#include "tools/dialog/layout_faults.h"
#include "tools/hosting/host_inputs.h"
#include "tools/hosting/window_text.h"

namespace hosting {
namespace {

// Reads a script's expectations, spells them back as text and judges them against what happened on
// a line. ParseExpectation turns the words into a kind with a number or a text, and refuses a bad
// value at once, so that Check can rely on what it holds. Check answers an empty string when the
// expectation is met and otherwise says what was found instead. For windows it leans on Contains
// to search and on Shown to describe what was there.
std::string Quoted(const std::string &text) {
  return tarselw::QuotedText(text);
}

// The whole text must be digits: from_chars takes no sign or leading blank for an unsigned type,
// and "12x" is refused because reading stops before the end. The top must itself fit 32 bits, or
// the cast would lose the upper part.
std::optional<std::uint32_t> Unsigned(const std::string &text,
                                      std::uint64_t top) {
  std::uint64_t value = 0;
  const char *end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || at != end || value > top) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// Every text the window shows: its title, then its items in order.
std::string Shown(const tarselw::Dialog &window) {
  std::string text = "title " + Quoted(window.title) + ", items";
  if (window.items.empty()) {
    return text + " none";
  }
  for (std::size_t i = 0; i < window.items.size(); ++i) {
    text += (i == 0 ? " " : ", ") + Quoted(window.items[i].text);
  }
  return text;
}

// Runs of blanks as one: a row of the drawing sets items apart by columns.
std::string OneBlank(const std::string &text) {
  // The first blank of a run is kept and the rest dropped, so "Calls :   42" becomes "Calls : 42".
  // Blanks at either end shrink to one but do not vanish.
  std::string out;
  for (const char c : text) {
    if (c != ' ' || out.empty() || out.back() != ' ') {
      out += c;
    }
  }
  return out;
}

// Whether the window shows `text`: in its title, in one item, or along a
// row of items as the window is drawn ("Total Calls : 42" from the label
// and the number beside it).
bool Contains(const tarselw::Dialog &window, const std::string &text) {
  if (window.title.find(text) != std::string::npos) {
    return true;
  }
  for (const tarselw::DialogItem &item : window.items) {
    if (item.text.find(text) != std::string::npos) {
      return true;
    }
  }
  // The title and the items were searched with their blanks exact; only the drawn rows are
  // compared with runs folded, and then both sides must be folded alike.
  const std::string wanted = OneBlank(text);
  for (const std::string &row : WindowText(window)) {
    if (OneBlank(row).find(wanted) != std::string::npos) {
      return true;
    }
  }
  return false;
}

const std::string kUsage = "expect " + std::string(kExpectationWords);

} // namespace

std::string Expectation::Text() const {
  // This local hides the member of the same name, which is why the cases below write this->text.
  std::string text = "expect " + std::to_string(line) + " ";
  switch (kind) {
  case Kind::kResult:
    return text + "result " + std::to_string(number);
  case Kind::kCaption:
    return text + "caption " + Quoted(this->text);
  case Kind::kTitle:
    return text + "window title " + Quoted(this->text);
  case Kind::kContains:
    return text + "window contains " + Quoted(this->text);
  case Kind::kLacks:
    return text + "window lacks " + Quoted(this->text);
  case Kind::kFits:
    return text + "window fits";
  case Kind::kNoWindow:
    return text + "no window";
  case Kind::kUser:
    return text + "user " + this->text;
  }
  return text;
}

result::Result<Expectation>
ParseExpectation(const std::vector<std::string> &words) {
  const auto line = words.empty() ? std::nullopt : Unsigned(words[0], 0xFFFF);
  if (!line || *line == 0) {
    return result::Unexpected(std::string("wants ") + kUsage +
                              "; LINE is 1 to 65535");
  }
  Expectation expectation;
  expectation.line = static_cast<std::uint16_t>(*line);
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  using Kind = Expectation::Kind;
  // Each branch tests the number of words before it looks at them, so a short list is never read
  // past its end and a surplus word falls through to the usage message.
  if (rest.size() == 2 && rest[0] == "result") {
    const auto number = Unsigned(rest[1], 0xFFFFFFFF);
    if (!number) {
      return result::Unexpected(
          "expect ... result wants a number from 0 to 4294967295, not " +
          Quoted(rest[1]));
    }
    expectation.kind = Kind::kResult;
    expectation.number = *number;
  } else if (rest.size() == 2 && rest[0] == "caption") {
    expectation.kind = Kind::kCaption;
    expectation.text = rest[1];
  } else if (rest.size() == 3 && rest[0] == "window" &&
             (rest[1] == "title" || rest[1] == "contains" ||
              rest[1] == "lacks")) {
    expectation.kind = rest[1] == "title"      ? Kind::kTitle
                       : rest[1] == "contains" ? Kind::kContains
                                               : Kind::kLacks;
    expectation.text = rest[2];
  } else if (rest.size() == 2 && rest[0] == "window" && rest[1] == "fits") {
    expectation.kind = Kind::kFits;
  } else if (rest.size() == 2 && rest[0] == "no" && rest[1] == "window") {
    expectation.kind = Kind::kNoWindow;
  } else if (rest.size() == 2 && rest[0] == "user") {
    // The value is read as --user reads it, so a bad one is said now.
    tarselw::UserRecord scratch;
    // The scratch record is thrown away; only whether the field accepts the value matters here.
    if (auto set = SetUserInput(scratch, rest[1]); !set) {
      return result::Unexpected("expect ... user: " + set.error());
    }
    expectation.kind = Kind::kUser;
    expectation.text = rest[1];
  } else {
    return result::Unexpected(std::string("wants ") + kUsage);
  }
  return expectation;
}

std::string Check(const Expectation &expectation, const LineOutcome &outcome) {
  using Kind = Expectation::Kind;
  switch (expectation.kind) {
  case Kind::kResult:
    // No result means that no event ran, which is told apart from an answer of 0.
    if (!outcome.result) {
      return "no event ran on line " + std::to_string(expectation.line);
    }
    return *outcome.result == expectation.number
               ? ""
               : "the answer was " + std::to_string(*outcome.result);
  case Kind::kCaption:
    return outcome.caption == expectation.text
               ? ""
               : "the caption is " + Quoted(outcome.caption);
  case Kind::kTitle:
  case Kind::kContains:
  case Kind::kLacks: {
    // This comes before the split by kind, so "window lacks" also fails when there is no window at
    // all.
    if (!outcome.window) {
      return "the line's last event showed no window";
    }
    const tarselw::Dialog &window = *outcome.window;
    if (expectation.kind == Kind::kLacks) {
      return Contains(window, expectation.text)
                 ? "the window shows it: " + Shown(window)
                 : "";
    }
    // A title must match as a whole, blanks and case included, while "contains" is met by a part
    // of the title, of an item or of a drawn row.
    const bool found = expectation.kind == Kind::kTitle
                           ? window.title == expectation.text
                           : Contains(window, expectation.text);
    return found ? "" : "the window shows " + Shown(window);
  }
  case Kind::kFits: {
    if (!outcome.window) {
      return "the line's last event showed no window";
    }
    std::string faults;
    // All faults are gathered into one message, separated by "; ", so one run tells everything
    // that does not fit.
    for (const std::string &fault : dialog::LayoutFaults(*outcome.window)) {
      faults += (faults.empty() ? "" : "; ") + fault;
    }
    return faults.empty() ? "" : "the window does not fit: " + faults;
  }
  case Kind::kNoWindow:
    return outcome.window ? "a window was shown: " + Shown(*outcome.window)
                          : "";
  case Kind::kUser: {
    const std::string keyword =
        expectation.text.substr(0, expectation.text.find('='));
    // The wanted value is set on a copy of the caller and both records are read back through
    // UserInput, so the comparison is between two values in the same spelling, not with the
    // script's own text. The outcome's caller stays unchanged.
    tarselw::UserRecord wanted = outcome.caller;
    (void)SetUserInput(wanted, expectation.text); // checked when read
    const std::string want = UserInput(wanted, keyword).value_or("");
    const std::string have = UserInput(outcome.caller, keyword).value_or("");
    return want == have ? "" : keyword + " is " + Quoted(have);
  }
  }
  return "";
}

} // namespace hosting
