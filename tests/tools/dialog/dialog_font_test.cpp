// The dialog font read from its file, and texts laid out in their
// controls by the one rule every output shares.
//
// These tests need the dialog font installed (Debian's fonts-wine): a
// machine without it fails them, saying so, rather than passing on an
// estimate.
#include "tools/dialog/dialog_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/tools/dialog/fixed_measure.h"
#include "tests/tools/dialog/welcome_dialog.h"
#include "tools/dialog/planned_dialog.h"
#include "tools/dialog/text_fits.h"
#include "tools/dialog/utf8.h"

namespace {

using namespace dialog;

std::string Slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The later face, in the folder the dialog font is looked for in.
std::string TahomaFile() {
  return std::string(VENTRIK_WINE_FONT_DIR) + "/tahoma.ttf";
}

TEST(DialogFontTest, IsTheFontAskedFor) {
  ASSERT_EQ(DialogFontProblem(), "")
      << "the dialog's sizes would be estimated, not measured";
  const TextMeasure &font = DialogFontMeasure();
  EXPECT_EQ(font.Family(), kDialogFontFace);
  // 8 points at 96 dots per inch: the base units the call counter's
  // geometry was made for.
  EXPECT_EQ(font.Units(), (BaseUnits{6, 13}));
  EXPECT_EQ(font.Ascent(), 11);
}

TEST(DialogFontTest, TheWelcomeLabelsFitTheirFortyUnits) {
  ASSERT_EQ(DialogFontProblem(), "");
  const TextMeasure &font = DialogFontMeasure();
  EXPECT_EQ(font.Width(U"Today       :"), 54);
  EXPECT_EQ(font.Width(U"Total Calls :"), 55);
  EXPECT_EQ(font.Width(U"Last Caller :"), 55);
  EXPECT_EQ(font.Width(U"Continue"), 42);
  const DrawnDialog planned = PlannedWindow(dialog_test::Welcome());
  for (const DrawnControl &c : planned.controls) {
    EXPECT_TRUE(c.fits) << "item " << c.item + 1 << " " << c.text;
    EXPECT_EQ(c.units.w == 40 ? 60 : c.placed.Width(), c.placed.Width());
  }
  EXPECT_EQ(planned.font, kDialogFontFace);
  // As the dialog manager reports a window: the client area on the
  // screen at the window's place, the window with its frame and caption
  // around it (what Wine's gives for the same window).
  EXPECT_EQ(planned.client, (PixelRect{150, 122, 398, 228}));
  EXPECT_EQ(planned.window, (PixelRect{147, 100, 401, 231}));
}

// The face the platform's later dialogs took (and the one Wine gives
// its logical dialog font): in it the specified labels would not fit.
TEST(DialogFontTest, TheLaterFaceWouldNotHoldTheLabels) {
  auto tahoma = FontFileMeasure(Slurp(TahomaFile()), 11);
  ASSERT_TRUE(tahoma) << tahoma.error();
  EXPECT_EQ((*tahoma)->Family(), "Tahoma");
  EXPECT_EQ((*tahoma)->Units(), (BaseUnits{6, 13}));
  EXPECT_EQ((*tahoma)->Width(U"Total Calls :"), 61);
  EXPECT_EQ((*tahoma)->Width(U"Last Caller :"), 62);
}

TEST(DialogFontTest, BytesThatAreNoFontAreRefused) {
  // A font cut short and one asked at no size: of a real font, or the
  // cases would be refused for want of one.
  const std::string tahoma = Slurp(TahomaFile());
  ASSERT_FALSE(tahoma.empty()) << TahomaFile() << " (fonts-wine) is needed";
  for (const std::string &bytes :
       {std::string(), std::string("OTTO\0\0\0\0", 8), std::string(4096, 'x'),
        tahoma.substr(0, 300)}) {
    const auto measure = FontFileMeasure(bytes, 11);
    EXPECT_FALSE(measure) << bytes.size();
  }
  EXPECT_FALSE(FontFileMeasure(tahoma, 0));
}

Control Item(ControlKind kind, std::string text) {
  Control c;
  c.kind = kind;
  c.text = std::move(text);
  return c;
}

TEST(TextFitsTest, StaticTextsBreakBetweenWordsAndButtonsKeepTheirEdges) {
  const dialog_test::FixedMeasure font(5, 10);
  struct Case {
    ControlKind kind;
    const char *text;
    PixelRect rect;
    std::vector<std::string> lines;
    std::int32_t width;
    bool fits;
  };
  using K = ControlKind;
  // clang-format off
  const std::vector<Case> cases = {
      {K::kText, "Total Calls :", {0, 0, 65, 10}, {"Total Calls :"}, 65, true},
      {K::kText, "Total Calls :", {0, 0, 60, 10}, {"Total Calls ", ":"}, 60, false},
      {K::kText, "Total Calls :", {0, 0, 60, 20}, {"Total Calls ", ":"}, 60, true},
      {K::kText, "one two  three", {0, 0, 40, 30}, {"one ", "two  ", "three"}, 25, true},
      {K::kText, "a-b c", {0, 0, 12, 30}, {"a-", "b ", "c"}, 10, true},
      {K::kText, "abcdefghij kl", {0, 0, 20, 30}, {"abcdefghij", "kl"}, 50, false},
      {K::kText, "a\r\nb\nc", {0, 0, 5, 30}, {"a", "b", "c"}, 5, true},
      {K::kText, "\xC3\x85ngstr\xC3\xB6m", {0, 0, 40, 10}, {"\xC3\x85ngstr\xC3\xB6m"}, 40, true},
      {K::kButton, "Continue", {0, 0, 46, 10}, {"Continue"}, 40, true},
      {K::kButton, "Continue", {0, 0, 45, 10}, {"Continue"}, 40, false},
      {K::kButton, "a\nb", {0, 0, 20, 10}, {"a", "b"}, 5, false},
      {K::kFrame, "ignored", {0, 0, 1, 1}, {}, 0, true},
  };
  // clang-format on
  for (const Case &c : cases) {
    const TextExtent extent = FitText(Item(c.kind, c.text), c.rect, font);
    EXPECT_EQ(extent.lines, c.lines) << c.text;
    EXPECT_EQ(extent.width, c.width) << c.text;
    EXPECT_EQ(extent.height, 10 * static_cast<std::int32_t>(c.lines.size()))
        << c.text;
    EXPECT_EQ(extent.fits, c.fits) << c.text;
  }
}

TEST(TextFitsTest, TabsStopEveryEightAverageCharacters) {
  const dialog_test::FixedMeasure font(5, 10);
  EXPECT_EQ(
      FitText(Item(ControlKind::kText, "a\tb"), {0, 0, 500, 10}, font).width,
      45);
}

} // namespace
