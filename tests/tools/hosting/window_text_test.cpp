// Dialogs drawn as text.
#include "tools/hosting/window_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tools/hosting/terminal_text.h"

namespace {

using tarselw::Dialog;
using tarselw::DialogItem;
using ::testing::ElementsAre;

// Draws hand-built dialogs with WindowText and checks the lines it returns. Static makes one text
// item and Welcome a whole window, which several tests reuse with other names. Plain boxes are
// compared line by line. Where names hold wide, combining or malformed characters, the tests
// measure lines with DisplayWidth instead, because bytes and columns then differ.
DialogItem Static(std::uint16_t x, std::uint16_t y, std::uint16_t w,
                  std::uint16_t h, std::string text,
                  std::uint32_t style = 0x50000000) {
  return {"TsItemStatic", 0xFFFF, x, y, w, h, style, std::move(text)};
}

// The welcome window as the call counter builds it.
Dialog Welcome(const std::string &date, const std::string &count,
               const std::string &last) {
  // Four units make a column and eight a row, so a height of 65 gives eight rows, and the button
  // at y 48 lands in row 6, counted from 0. With the two edges that is the ten lines the tests
  // expect.
  Dialog d{"Welcome to Board", 100, 75, 165, 65, {}};
  d.items = {
      {"TsItemButton", 1, 55, 48, 50, 15, 0x50010001, "Continue"},
      Static(5, 5, 155, 40, ""),
      {"TsItemBorShade", 0xFFFF, 5, 5, 155, 40, 0x50008000, ""},
      Static(10, 10, 40, 8, "Today       :"),
      Static(10, 20, 40, 8, "Total Calls :"),
      Static(10, 30, 40, 8, "Last Caller :"),
      Static(53, 10, 105, 8, date),
      Static(53, 20, 105, 8, count),
      Static(53, 30, 105, 8, last),
  };
  return d;
}

TEST(WindowTextTest, TheWelcomeWindow) {
  // By its x of 53 a value would start in column 13, but its label fills columns 3 to 15. The
  // value moves to column 17, and the box is 46 columns wide where 165 units alone would give 41.
  EXPECT_THAT(hosting::WindowText(Welcome("12/22/2026", "42", "Ann B Lee")),
              ElementsAre("+- Welcome to Board ---------------------------+",
                          "| +------------------------------------------+ |",
                          "| | Today       : 12/22/2026                 | |",
                          "| | Total Calls : 42                         | |",
                          "| | Last Caller : Ann B Lee                  | |",
                          "| +------------------------------------------+ |",
                          "|                                              |",
                          "|                 [ Continue ]                 |",
                          "|                                              |",
                          "+----------------------------------------------+"));
}

TEST(WindowTextTest, ALongTextWidensTheWindowAndIsShownWhole) {
  const std::string name(300, 'n');
  const auto lines = hosting::WindowText(Welcome("1/2/2000", "1", name));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_THAT(lines[4], ::testing::HasSubstr("| Last Caller : " + name + " |"));
  for (const auto &line : lines) {
    // Bytes can stand for columns here because the texts are plain ASCII.
    EXPECT_EQ(line.size(), lines[0].size());
  }
}

TEST(WindowTextTest, TextsThatTouchInTheDialogDoNotOverlap) {
  // Four texts, each far wider than its item, side by side and stacked
  // closer than a row.
  Dialog d{"", 0, 0, 40, 10, {}};
  // At four units a column the second text belongs in column 2, inside the ten letters of the
  // first, so it is moved to column 10. The lower pair starts only half a row down and still gets
  // a row of its own.
  d.items = {Static(0, 0, 10, 4, "aaaaaaaaaa"),
             Static(10, 0, 10, 4, "bbbbbbbb"),
             Static(0, 4, 10, 4, "cccccccccc"), Static(10, 4, 30, 4, "dd")};
  EXPECT_THAT(hosting::WindowText(d),
              ElementsAre("+-----------------------+", //
                          "|aaaaaaaaaabbbbbbbb     |", //
                          "|ccccccccccdd           |", //
                          "+-----------------------+"));
}

TEST(WindowTextTest, AlignmentAndControlCharacters) {
  Dialog d{"T\x1b[2J", 0, 0, 80, 24, {}};
  // The last argument is the style: 1 centres the text and 2 sets it to the right. Of 20 columns
  // "mid" leaves 17, split 8 and 9. The third text is measured with its escapes, 17 columns, so 3
  // blanks precede it.
  d.items = {Static(0, 0, 80, 8, "left"), Static(0, 8, 80, 8, "mid", 1),
             Static(0, 16, 80, 8, "right\n\xc2\x9b", 2)};
  EXPECT_THAT(hosting::WindowText(d),
              ElementsAre("+- T\\x1b[2J ---------+",  //
                          "|left                |",   //
                          "|        mid         |",   //
                          "|   right\\x0a\\u{009b}|", //
                          "+--------------------+"));
}

// Widths are what the terminal shows: every line of the box takes the same
// columns whatever the names hold.
TEST(WindowTextTest, TheBoxStaysAlignedWhateverTheTextsHold) {
  for (const std::string name :
       {"Jos\xc3\xa9 Mu\xc3\xb1oz", "\xe5\xbc\xa0\xe4\xbc\x9f",
        "e\xcc\x81t\xc3\xa9", "bad \xff\xfe bytes", "\x1b]0;x\x07"}) {
    SCOPED_TRACE(name);
    Dialog d = Welcome("1/2/2000", "1", name);
    d.title = "Welcome to " + name;
    const auto lines = hosting::WindowText(d);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].find("+- Welcome to "), 0u);
    for (const auto &line : lines) {
      // The bottom edge is the measure because no name or title is drawn in it.
      EXPECT_EQ(hosting::DisplayWidth(line), hosting::DisplayWidth(lines[9]))
          << line;
      // A line that TerminalText leaves unchanged holds no raw control or malformed byte.
      EXPECT_EQ(hosting::TerminalText(line), line);
    }
  }
}

// A wide character that a later text covers in part leaves no half behind.
TEST(WindowTextTest, OverlappingWideCharactersLeaveNoHalves) {
  // The wide characters take columns 0 and 1, 2 and 3, 4 and 5. An x of 4 is column 1, so the
  // later text lands on the second half of the first character.
  Dialog d{"", 0, 0, 40, 8, {}};
  d.items = {Static(0, 0, 40, 8, "\xe5\xbc\xa0\xe5\xbc\xa0\xe5\xbc\xa0"),
             Static(4, 0, 4, 8, "x")};
  const auto lines = hosting::WindowText(d);
  ASSERT_EQ(lines.size(), 3u);
  // A half left behind would put this row out of step with the top edge by a column.
  EXPECT_EQ(hosting::DisplayWidth(lines[1]), hosting::DisplayWidth(lines[0]));
}

// With nothing set there are no rows, but both edges are still drawn, four columns wide.
TEST(WindowTextTest, AnEmptyDialogIsAnEmptyBox) {
  EXPECT_THAT(hosting::WindowText(Dialog{}), ElementsAre("+----+", "+----+"));
}

} // namespace
