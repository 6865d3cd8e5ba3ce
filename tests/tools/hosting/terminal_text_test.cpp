// Outside text made safe for a terminal, and measured as it shows.
#include "tools/hosting/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosting::DisplayWidth;
using hosting::TerminalText;

// Feeds a table of raw texts to TerminalText and DisplayWidth and compares the results with the
// expected safe form and column count. The width belongs to the safe form, though it is asked of
// the raw text.
struct Shown {
  const char *what;
  std::string text;
  std::string safe;
  std::size_t width;
};

// The text with a NUL needs its length, 9, or it would end after the first letter. Its four
// controls take four columns each and its five letters one, which makes 21.
const Shown kShown[] = {
    {"plain ASCII", "Ann Lee", "Ann Lee", 7},
    {"Latin in UTF-8", "Jos\xc3\xa9", "Jos\xc3\xa9", 4},
    {"CJK, two columns each", "\xe5\xbc\xa0\xe4\xbc\x9f",
     "\xe5\xbc\xa0\xe4\xbc\x9f", 4},
    {"a combining accent", "e\xcc\x81", "e\xcc\x81", 1},
    {"ESC sequence", "\x1b[2Jx", "\\x1b[2Jx", 8},
    {"OSC sequence", "\x1b]0;title\x07", "\\x1b]0;title\\x07", 16},
    {"C0 controls", std::string("a\0b\tc\nd\re", 9),
     "a\\x00b\\x09c\\x0ad\\x0de", 21},
    {"DEL", "a\x7f", "a\\x7f", 5},
    {"a raw 0x9B byte", "a\x9b[2J", "a\\x9b[2J", 8},
    {"U+009B in UTF-8", "a\xc2\x9b[2J", "a\\u{009b}[2J", 12},
    {"an overlong ESC", "\xc0\x9b", "\\xc0\\x9b", 8},
    {"a cut sequence", "\xe5\xbc", "\\xe5\\xbc", 8},
    {"a surrogate in UTF-8", "\xed\xa0\x80", "\\xed\\xa0\\x80", 12},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", 16},
    {"a bidirectional override",
     "a\xe2\x80\xae"
     "b",
     "a\\u{202e}b", 10},
    {"a backslash stays", "C:\\dir", "C:\\dir", 6},
};

TEST(TerminalTextTest, ShowsEveryControlAndMalformedByteVisibly) {
  for (const Shown &c : kShown) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TerminalText(c.text), c.safe);
    EXPECT_EQ(TerminalText(c.safe), c.safe); // safe text stays as it is
    // An ESC byte counts as the four columns of its escape, so the raw "\x1b[2Jx" measures 8.
    EXPECT_EQ(DisplayWidth(c.text), c.width);
  }
}

} // namespace
