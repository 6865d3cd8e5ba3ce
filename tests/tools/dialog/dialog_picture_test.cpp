// Dialog pictures: the controls where the platform's mapping puts them,
// texts too long and items overlapping marked, outside text kept out of
// the markup.
#include "tools/dialog/dialog_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "tests/tools/dialog/welcome_dialog.h"
#include "tools/dialog/text_estimate.h"

namespace {

using namespace dialog;
using ::testing::HasSubstr;
using ::testing::Not;

// The attributes of each control's outline, by its item (from 1).
std::map<int, std::map<std::string, std::string>>
Outlines(const std::string &svg) {
  std::map<int, std::map<std::string, std::string>> out;
  // Excluding ">" keeps a match within one tag, so other rectangles, such as any background, are
  // passed over. It relies on attribute values having no bare ">" in them.
  const std::regex rect("<rect ([^>]*class=\"control\"[^>]*)/>");
  const std::regex attribute("([a-z-]+)=\"([^\"]*)\"");
  for (auto m = std::sregex_iterator(svg.begin(), svg.end(), rect);
       m != std::sregex_iterator(); ++m) {
    std::map<std::string, std::string> attributes;
    // The match is copied into a named string because the iterators below keep pointing into it; a
    // temporary would be gone after the loop's first statement.
    const std::string body = (*m)[1];
    for (auto a = std::sregex_iterator(body.begin(), body.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      attributes[(*a)[1]] = (*a)[2];
    }
    // Outlines that share a number overwrite each other, which shows up as a wrong count in the
    // caller. An outline without data-item makes std::stoi throw on the empty string, and that
    // fails the test.
    out[std::stoi(attributes["data-item"])] = attributes;
  }
  return out;
}

TEST(DialogPictureTest, ControlsSitWhereTheBaseUnitsMapThem) {
  const tarselw::Dialog dialog = dialog_test::Welcome();
  const DialogLayout layout = LayOut(dialog, PictureLimits());
  // The second pair of base units proves that the picture scales with the font's size and is not
  // fixed to the usual one.
  for (const BaseUnits units : {kUsualBaseUnits, BaseUnits{7, 16}}) {
    const std::string svg = DialogPicture(layout, units);
    const auto outlines = Outlines(svg);
    ASSERT_EQ(outlines.size(), dialog.items.size());
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
      const tarselw::DialogItem &item = dialog.items[i];
      // Horizontal units are quarters of the base width and vertical ones eighths of the base
      // height, rounded to the nearest pixel: 165 * 6 / 4 = 247.5 becomes 248, and 75 * 13 / 8 =
      // 121.875 becomes 122.
      const PixelRect r = ToPixels({item.x, item.y, item.w, item.h}, units);
      // Layout order differs from the module's order, so an outline is looked up by its item
      // number, one more than the index.
      auto attributes = outlines.at(static_cast<int>(i) + 1);
      EXPECT_EQ(attributes["x"], std::to_string(r.left)) << i;
      EXPECT_EQ(attributes["y"], std::to_string(r.top)) << i;
      EXPECT_EQ(attributes["width"], std::to_string(r.Width())) << i;
      EXPECT_EQ(attributes["height"], std::to_string(r.Height())) << i;
      EXPECT_EQ(attributes["data-fits"], "yes") << i;
      EXPECT_EQ(attributes["data-id"], std::to_string(item.id)) << i;
    }
  }
  // 165 x 65 units at 6 x 13 is a client area of 248 x 106 pixels.
  EXPECT_EQ(ToPixels({100, 75, 165, 65}, kUsualBaseUnits),
            (PixelRect{150, 122, 398, 228}));
}

TEST(DialogPictureTest, MarksTextsTooLongAndItemsOverlapping) {
  // The forty wide letters go into the last text, which is item 9. The text added next becomes
  // item 10; it spans 40 to 60 downwards and so crosses the frame's lower edge at 45. Item 4 has
  // neither trouble and keeps the ordinary colour.
  tarselw::Dialog dialog = dialog_test::Welcome(std::string(40, 'W'));
  dialog.items.push_back(dialog_test::Static(100, 40, 40, 20, "over"));
  const auto outlines =
      Outlines(DialogPicture(LayOut(dialog, PictureLimits())));
  EXPECT_EQ(outlines.at(9).at("data-fits"), "no");
  EXPECT_EQ(outlines.at(9).at("stroke"), "#e00000");
  EXPECT_EQ(outlines.at(10).at("stroke"), "#ff8c00"); // crosses the frame
  EXPECT_EQ(outlines.at(4).at("stroke"), "#6080c0");
}

TEST(DialogPictureTest, OutsideTextStaysCharacterData) {
  // Module text is read as Latin-1: 0xE9 turns into the UTF-8 bytes C3 A9, while the control
  // characters 0x01 and 0x9B, which have no place in the markup, turn into "?".
  tarselw::Dialog dialog{"<b>&\"\x01\x9b\xE9", 0, 0, 100, 30, {}};
  dialog.items.push_back(
      dialog_test::Static(0, 0, 100, 20, "</text><script>\x1b[2J\xFF"));
  const std::string svg = DialogPicture(LayOut(dialog, PictureLimits()));
  EXPECT_THAT(svg, HasSubstr("&lt;b&gt;&amp;&quot;??\xC3\xA9"));
  EXPECT_THAT(svg, HasSubstr("&lt;/text&gt;&lt;script&gt;?[2J\xC3\xBF"));
  // These two look through the whole picture, so they also cover any other place where the text
  // might be repeated.
  EXPECT_THAT(svg, Not(HasSubstr("<script")));
  EXPECT_THAT(svg, Not(HasSubstr("\x1b")));
}

TEST(DialogPictureTest, EstimatedWidthsOfTheWelcomeLabels) {
  // Proportional blanks make the padded label fit its 40 units (60 px).
  EXPECT_EQ(EstimatedWidth("Today       :"), 56);
  EXPECT_LT(EstimatedWidth("Total Calls :"), 60);
  EXPECT_EQ(EstimatedWidth(""), 0);
  // A tab must count for more than a single blank.
  EXPECT_GT(EstimatedWidth("\tx"), EstimatedWidth(" x"));
}

} // namespace
