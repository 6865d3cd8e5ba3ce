// Dialog pictures: the controls where the platform's mapping puts them,
// texts too long and items overlapping marked, outside text kept out of
// the markup.
#include "tools/dialog/dialog_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "tests/tools/dialog/fixed_measure.h"
#include "tests/tools/dialog/welcome_dialog.h"

namespace {

using namespace dialog;
using ::testing::HasSubstr;
using ::testing::Not;

// The attributes of each control's outline, by its item (from 1).
std::map<int, std::map<std::string, std::string>>
Outlines(const std::string &svg) {
  std::map<int, std::map<std::string, std::string>> out;
  // Finds self-closing rects with the class anywhere among their attributes. It stops at the first
  // ">", so it relies on attribute values holding none.
  const std::regex rect("<rect ([^>]*class=\"control\"[^>]*)/>");
  const std::regex attribute("([a-z-]+)=\"([^\"]*)\"");
  for (auto m = std::sregex_iterator(svg.begin(), svg.end(), rect);
       m != std::sregex_iterator(); ++m) {
    std::map<std::string, std::string> attributes;
    // A named copy, because the iterators below point into it and would dangle on a temporary.
    const std::string body = (*m)[1];
    for (auto a = std::sregex_iterator(body.begin(), body.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      attributes[(*a)[1]] = (*a)[2];
    }
    // An outline without data-item makes stoi throw, which fails the test. Two outlines with the
    // same number collapse into one entry, which a count of the entries brings to light.
    out[std::stoi(attributes["data-item"])] = attributes;
  }
  return out;
}

TEST(DialogPictureTest, ControlsSitWhereTheBaseUnitsMapThem) {
  const tarselw::Dialog dialog = dialog_test::Welcome();
  const DialogLayout layout = LayOut(dialog, PictureLimits());
  // Two sets of units, so that a picture drawn with fixed factors could not pass both rounds.
  for (const BaseUnits units : {BaseUnits{6, 13}, BaseUnits{7, 16}}) {
    const std::string svg =
        DialogPicture(layout, dialog_test::FixedMeasure(units.x, units.y));
    const auto outlines = Outlines(svg);
    // Fatal, because the lookups below use at(), which throws for a missing item.
    ASSERT_EQ(outlines.size(), dialog.items.size());
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
      const tarselw::DialogItem &item = dialog.items[i];
      // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
      // height, rounded to the nearest pixel. At 6 x 13, x 100 gives 150, y 75 gives 122 (121.875)
      // and width 165 gives 248 (247.5).
      const PixelRect r = ToPixels({item.x, item.y, item.w, item.h}, units);
      // A copy, so that operator[] can be used: a missing attribute then reads as empty and fails
      // its comparison instead of throwing.
      auto attributes = outlines.at(static_cast<int>(i) + 1);
      EXPECT_EQ(attributes["x"], std::to_string(r.left)) << i;
      EXPECT_EQ(attributes["y"], std::to_string(r.top)) << i;
      EXPECT_EQ(attributes["width"], std::to_string(r.Width())) << i;
      EXPECT_EQ(attributes["height"], std::to_string(r.Height())) << i;
      EXPECT_EQ(attributes["data-id"], std::to_string(item.id)) << i;
    }
  }
  // 165 x 65 units at 6 x 13 is a client area of 248 x 106 pixels.
  EXPECT_EQ(ToPixels({100, 75, 165, 65}, BaseUnits{6, 13}),
            (PixelRect{150, 122, 398, 228}));
}

TEST(DialogPictureTest, MarksTextsTooLongAndItemsOverlapping) {
  // At 4 pixels a character the name of 40 letters needs 160 pixels, more than its control has.
  tarselw::Dialog dialog = dialog_test::Welcome(std::string(40, 'W'));
  // Added last, so it is item 10 in the picture, where numbers start from 1.
  dialog.items.push_back(dialog_test::Static(100, 40, 40, 20, "over"));
  const auto outlines = Outlines(DialogPicture(
      LayOut(dialog, PictureLimits()), dialog_test::FixedMeasure(4, 13)));
  EXPECT_EQ(outlines.at(9).at("data-fits"), "no");
  EXPECT_EQ(outlines.at(9).at("stroke"), "#e00000");
  EXPECT_EQ(outlines.at(10).at("stroke"), "#ff8c00"); // crosses the frame
  // The plain colour, for an item with neither mark.
  EXPECT_EQ(outlines.at(8).at("stroke"), "#6080c0");
  EXPECT_EQ(outlines.at(8).at("data-text-size"), "8 13");
}

TEST(DialogPictureTest, OutsideTextStaysCharacterData) {
  // UTF-8 in: markup escaped, C0 and C1 controls "?", a byte that is not
  // UTF-8 the replacement character.
  tarselw::Dialog dialog{"<b>&\"\x01\xC2\x9B\xC3\xA9", 0, 0, 100, 30, {}};
  // Tries to close the text element and open a script. Its 20 characters take 20 pixels in a
  // control 25 wide (100 units at a base width of 1), so it stays on one line and can be matched
  // whole.
  dialog.items.push_back(
      dialog_test::Static(0, 0, 100, 20, "</text><script>\x1b[2J\xFF"));
  const std::string svg = DialogPicture(LayOut(dialog, PictureLimits()),
                                        dialog_test::FixedMeasure(1, 13));
  // The two question marks stand for 0x01 and for the C1 control U+009B, which is two bytes in
  // UTF-8 but one character. The accented letter after them passes unchanged.
  EXPECT_THAT(svg, HasSubstr("&lt;b&gt;&amp;&quot;??\xC3\xA9"));
  EXPECT_THAT(svg, HasSubstr("&lt;/text&gt;&lt;script&gt;?[2J\xEF\xBF\xBD"));
  // The picture has no script element of its own, so a match could only come from the item's text.
  EXPECT_THAT(svg, Not(HasSubstr("<script")));
  EXPECT_THAT(svg, Not(HasSubstr("\x1b")));
}

TEST(DialogPictureTest, ShowsAnActiveCaptionAndTheCloseBox) {
  const std::string svg =
      DialogPicture(LayOut(dialog_test::Welcome(), PictureLimits()),
                    dialog_test::FixedMeasure(6, 13));
  EXPECT_THAT(svg, HasSubstr("class=\"caption active\""));
  EXPECT_THAT(svg, HasSubstr("class=\"close-box\""));
  // The font name and base units are those of the measure passed in, so a reader of the picture
  // can tell what it was laid out with.
  EXPECT_THAT(svg, HasSubstr("data-font=\"Fixed\" data-base-units=\"6 13\""));
}

} // namespace
