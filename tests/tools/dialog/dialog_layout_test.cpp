// Dialogs laid out for the dialog manager, absurd ones included.
#include "tools/dialog/dialog_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tools/dialog/welcome_dialog.h"

namespace {

using namespace dialog;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(DialogLayoutTest, TheWelcomeWindowWithItsFrameBeneathTheTexts) {
  const DialogLayout layout = LayOut(dialog_test::Welcome(), PictureLimits());
  EXPECT_THAT(layout.notes, IsEmpty());
  EXPECT_EQ(layout.title, "Welcome to Board");
  EXPECT_EQ(layout.window, (UnitRect{100, 75, 165, 65}));
  ASSERT_THAT(layout.controls, SizeIs(9));

  // The button and the texts in the module's order, then the frame above
  // the empty text it coincides with, both drawing only around the others.
  const std::size_t items[] = {0, 3, 4, 5, 6, 7, 8, 2, 1};
  // Position 7 holds item 2, the frame, and position 8 holds item 1, the empty text. These indices
  // count from 0 in the order of the module's calls, while controls are in layout order.
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(layout.controls[i].item, items[i]) << i;
    EXPECT_EQ(layout.controls[i].beneath, i >= 7) << i;
  }
  const Control &button = layout.controls[0];
  EXPECT_STREQ(button.ClassName(), "Button");
  EXPECT_EQ(button.style, 0x50010001u);
  EXPECT_TRUE(button.IsDefaultButton());
  EXPECT_EQ(button.id, 1);
  EXPECT_EQ(button.rect, (UnitRect{55, 48, 50, 15}));
  // Texts never take "&" as a mnemonic; the frame is sunken.
  EXPECT_EQ(layout.controls[1].style, 0x50000080u);
  EXPECT_EQ(layout.controls[1].text, "Today       :");
  EXPECT_EQ(layout.controls[7].kind, ControlKind::kFrame);
  // The bit 0x04000000 is WS_CLIPSIBLINGS. It is expected on the two controls beneath, which cover
  // the same area as the labels and would otherwise paint over them.
  EXPECT_EQ(layout.controls[7].style, 0x54001000u);
  EXPECT_EQ(layout.controls[8].style, 0x54000080u);
}

// The four items stand side by side without touching, so the styles expected here come from each
// item's own request and not from an overlap.
TEST(DialogLayoutTest, StylesKeepAlignmentAndTheDefaultButtonOnly) {
  tarselw::Dialog d{"t", 0, 0, 100, 100, {}};
  d.items = {{"TsItemStatic", 7, 0, 0, 10, 10, 0x50000002, "right"},
             {"TsItemStatic", 8, 20, 0, 10, 10, 0x50000003, "none"},
             {"TsItemButton", 9, 40, 0, 10, 10, 0x50000003, "check"},
             {"TsItemBorShade", 10, 60, 0, 10, 10, 0x5000C000, "text"}};
  const DialogLayout layout = LayOut(d, PictureLimits());
  ASSERT_THAT(layout.controls, SizeIs(4));
  // Right alignment is the value 2 in the low bits and survives next to the no-prefix bit 0x80:
  // 0x50000002 becomes 0x50000082. The value 3 on the next item is no text alignment, so its low
  // bits fall back to 0, which is left.
  EXPECT_EQ(layout.controls[0].style, 0x50000082u);
  EXPECT_EQ(layout.controls[1].style, 0x50000080u);
  EXPECT_EQ(layout.controls[2].style, 0x50010000u); // a plain push button
  EXPECT_FALSE(layout.controls[2].IsDefaultButton());
  // The requested 0xC000 bits give way to the sunken edge 0x1000. Unlike the frame of the welcome
  // window, this one covers no other control, and no WS_CLIPSIBLINGS is expected.
  EXPECT_EQ(layout.controls[3].style, 0x50001000u);
  EXPECT_EQ(layout.controls[3].text, ""); // a frame shows no text
}

// One case: the dialog to lay out, how many controls must be left afterwards, and a piece of text
// that at least one note must contain. The name also becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct Absurd {
  const char *name;
  tarselw::Dialog dialog;
  std::size_t controls;
  const char *note;
};

// The window's corner is fixed at (10, 10), so a case built with this varies only the size and the
// items. Cases about the position or the title spell out the whole dialog instead.
tarselw::Dialog WithItems(std::uint16_t w, std::uint16_t h,
                          std::vector<tarselw::DialogItem> items) {
  return {"t", 10, 10, w, h, std::move(items)};
}

// The default text "x" matters to the cases, since the expected notes quote it, as in
// (TsItemStatic "x").
tarselw::DialogItem Item(std::uint16_t x, std::uint16_t y, std::uint16_t w,
                         std::uint16_t h, std::string text = "x") {
  return {"TsItemStatic", 0xFFFF, x, y, w, h, 0x50000000, std::move(text)};
}

// The copies all lie on the same spot inside the window, so the number of items is the one absurd
// thing about them.
std::vector<tarselw::DialogItem> Many(std::size_t n) {
  return std::vector<tarselw::DialogItem>(n, Item(1, 1, 20, 8));
}

class AbsurdGeometryTest : public ::testing::TestWithParam<Absurd> {};

// Each case has its own count and note, but the limits below are checked for all of them, so a new
// case gets these checks for free.
TEST_P(AbsurdGeometryTest, IsDrawableAndSaysWhatChanged) {
  const LayoutLimits limits = PictureLimits();
  const DialogLayout layout = LayOut(GetParam().dialog, limits);
  EXPECT_THAT(layout.controls, SizeIs(GetParam().controls));
  EXPECT_THAT(layout.notes, Contains(HasSubstr(GetParam().note)));
  // The one extra note is the closing "and N more notes". In ThousandsOutside, 3000 items are cut
  // to 1000, which gives one note for the cut and one for each item outside, 1001 in all; 20 are
  // listed and 981 are summed up.
  EXPECT_LE(layout.notes.size(), limits.max_notes + 1);
  // Whatever was asked, the window is on the screen and every control
  // inside the window, with some area.
  EXPECT_GE(layout.window.x, 0);
  // A window past the edge is moved back just far enough to fit. With a screen of 1269 x 635
  // units, the 100 x 50 window of OffScreen ends up at (1269 - 100, 635 - 50), which is (1169,
  // 585).
  EXPECT_LE(layout.window.x + layout.window.w, limits.max_width);
  EXPECT_LE(layout.window.y + layout.window.h, limits.max_height);
  for (const Control &c : layout.controls) {
    // Items without area, or wholly outside the window, must have been dropped and not drawn with
    // an invented size. In a window of 0 x 0 nothing is left and this loop does not run.
    EXPECT_GT(c.rect.w, 0);
    EXPECT_GT(c.rect.h, 0);
    // An item that is partly inside is cut at the edge: at (90, 40) in a window of 100 x 50, a
    // request for 65535 x 65535 leaves 10 x 10.
    EXPECT_LE(c.rect.x + c.rect.w, layout.window.w);
    EXPECT_LE(c.rect.y + c.rect.h, layout.window.h);
    EXPECT_LE(c.text.size(), limits.max_text);
  }
}

// Notes number the items from 1 in the module's order, so the second item of NoArea is "item 2"
// although neither item is drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbsurdGeometryTest,
    ::testing::Values(
        Absurd{"HugeWindow",
               WithItems(65535, 65535, {Item(0, 0, 65535, 65535)}), 1,
               "larger than the screen: drawn 1269 x 635"},
        Absurd{"OffScreen",
               {"t", 65535, 65535, 100, 50, {Item(0, 0, 5, 5)}},
               1,
               "is off the screen: moved to (1169, 585)"},
        Absurd{
            "FarOutside",
            WithItems(100, 50, {Item(60000, 60000, 10, 10), Item(0, 0, 5, 5)}),
            1, "item 1 (TsItemStatic \"x\") at (60000, 60000) lies outside"},
        Absurd{"NoArea",
               WithItems(100, 50, {Item(5, 5, 0, 8), Item(5, 5, 65535, 0)}), 0,
               "item 2 (TsItemStatic \"x\") has no area (65535 x 0)"},
        Absurd{"PastTheEdge", WithItems(100, 50, {Item(90, 40, 65535, 65535)}),
               1, "reaches past the window's edge: cut to 10 x 10"},
        Absurd{"ZeroWindow", WithItems(0, 0, {Item(0, 0, 5, 5)}), 0,
               "lies outside the window"},
        Absurd{"ThousandsOfItems", WithItems(100, 50, Many(5000)), 1000,
               "the window has 5000 items: the first 1000 are drawn"},
        Absurd{"ThousandsOutside",
               WithItems(100, 50,
                         std::vector<tarselw::DialogItem>(3000, Item(500, 500,
                                                                     1, 1))),
               0, "and 981 more notes"},
        Absurd{"LongText",
               WithItems(100, 50, {Item(0, 0, 50, 8, std::string(65536, 'w'))}),
               1,
               "item 1 (TsItemStatic \"wwwwwwwwwwwwwwwwwwwwwwww\"...)'s "
               "text is 65536 bytes: the first 4096 are shown"},
        Absurd{"LongTitle",
               {std::string(70000, 'T'), 0, 0, 10, 10, {Item(0, 0, 5, 5)}},
               1,
               "the title is 70000 bytes: the first 4096 are shown"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
