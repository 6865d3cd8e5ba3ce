// The call command's window as a picture and as a report, off Windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the host program's "call" and "session" and reads back the SVG picture and the JSON report
// they leave, checking one against the other and both against the printed text. Each test makes
// its own scratch directory, so no caller count carries over between tests. Where the files are
// read afterwards, the exit status is asserted first, since a failed run leaves nothing worth
// parsing. The refusal tests check the status, the message and what must not have happened or must
// still go on.
TEST(CallPictureTest, PictureAndReportAgreeAndLandWhereTheyWereNamed) {
  ScratchDirectory scratch;
  const fs::path board = scratch.Path() / "board";
  // Relative names are taken from where the command was started, not
  // from the board directory it enters.
  const HostRun run = Host(
      "call --dir " + ShellWord(board.string()) + " --picture " +
      ShellWord((scratch.Path() / "w.svg").string()) + " --report-dialog " +
      ShellWord(fs::relative(scratch.Path() / "w.json").string()));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(board / "w.json"));

  const auto report = nlohmann::json::parse(Slurp(scratch.Path() / "w.json"));
  const auto &window = report.at("windows").at(0);
  EXPECT_EQ(window.at("base_units"), nlohmann::json::parse("[6, 13]"));
  EXPECT_EQ(window.at("title"), "Welcome to Ventrik Demo Board");
  const std::string svg = Slurp(scratch.Path() / "w.svg");
  // Groups 1 to 4 are x, y, width and height, group 5 the item number. The attribute order is part
  // of the match, so a writer that reorders them yields no rectangles.
  const std::regex rect("<rect x=\"(\\d+)\" y=\"(\\d+)\" width=\"(\\d+)\" "
                        "height=\"(\\d+)\"[^>]*class=\"control\" "
                        "data-item=\"(\\d+)\"");
  std::size_t rects = 0;
  // The iterator refers to svg and rect without copying them, so both must be named objects that
  // outlive the loop.
  for (auto m = std::sregex_iterator(svg.begin(), svg.end(), rect);
       m != std::sregex_iterator(); ++m, ++rects) {
    const int item = std::stoi((*m)[5]);
    const auto control =
        std::find_if(window.at("controls").begin(), window.at("controls").end(),
                     [&](const auto &c) { return c.at("item") == item; });
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(control, window.at("controls").end()) << item;
    const auto placed = control->at("placed");
    EXPECT_EQ(placed[0], std::stoi((*m)[1])) << item;
    EXPECT_EQ(placed[1], std::stoi((*m)[2])) << item;
    // The report gives left, top, right and bottom, the picture width and height: edges 10 and 168
    // must match a width of 158.
    EXPECT_EQ(placed[2].get<int>() - placed[0].get<int>(), std::stoi((*m)[3]));
    EXPECT_EQ(placed[3].get<int>() - placed[1].get<int>(), std::stoi((*m)[4]));
    EXPECT_TRUE(control->at("fits").get<bool>()) << item;
  }
  // The loop passes if the pattern matches nothing, and never notices a reported control that was
  // not drawn; the two counts catch both.
  EXPECT_EQ(rects, 9u);
  EXPECT_EQ(window.at("controls").size(), 9u);
}

TEST(CallPictureTest, ARealDialogIsRefusedOffWindowsAndNothingIsCounted) {
  ScratchDirectory scratch;
  const fs::path board = scratch.Path() / "board";
  const HostRun run =
      Host("call --dir " + ShellWord(board.string()) + " --window dialog");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_THAT(run.output, HasSubstr("shown by the Windows build only"));
  EXPECT_FALSE(fs::exists(board / "call_cnt.cfg"));
}

TEST(CallPictureTest, APictureThatCannotBeWrittenIsSaid) {
  ScratchDirectory scratch;
  const HostRun run = Host(
      "call --dir " + ShellWord((scratch.Path() / "board").string()) +
      " --picture " + ShellWord((scratch.Path() / "no" / "w.svg").string()));
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_THAT(run.output, HasSubstr("cannot write "));
  EXPECT_THAT(run.output, HasSubstr("[ Continue ]")); // the call went on
}

TEST(CallPictureTest, ASessionDrawsOnePictureAWindow) {
  ScratchDirectory scratch;
  const HostRun run = Host(
      "session --dir " + ShellWord((scratch.Path() / "board").string()) +
      " -e 'call 1 --first Ann' -e 'call 2 --first Bo' --picture " +
      ShellWord((scratch.Path() / "w.svg").string()) + " --report-dialog " +
      ShellWord((scratch.Path() / "w.json").string()));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("| Last Caller : Ann "));
  EXPECT_TRUE(fs::exists(scratch.Path() / "w.svg"));
  // The number goes before the extension from the second window on; the report stays one file with
  // both windows.
  EXPECT_TRUE(fs::exists(scratch.Path() / "w-2.svg"));
  EXPECT_FALSE(fs::exists(scratch.Path() / "w-3.svg"));
  const auto report = nlohmann::json::parse(Slurp(scratch.Path() / "w.json"));
  EXPECT_EQ(report.at("windows").size(), 2u);
}

// A text too long for its item in the dialog font is said, the call
// still ending well; the report says it does not fit, in that font.
TEST(CallPictureTest, ATextThatDoesNotFitIsSaid) {
  ScratchDirectory scratch;
  const fs::path board = scratch.Path() / "board";
  fs::create_directories(board);
  // The temporary stream closes at the end of this statement, so the record is complete before the
  // host starts. The literal is split before "deg" because a hex escape would swallow the d and e
  // as digits.
  std::ofstream(board / "call_cnt.cfg")
      << "41,\"Zo\xc3\xab \xc3\x85ngstr\xc3\xb6m-\xc3\x85kesson de la "
         "Fontaine, \xc3\x96"
         "deg\xc3\xa5rd & M\xc3\xbcller\"";
  const HostRun run = Host("call --no-wait --dir " + ShellWord(board.string()) +
                           " --report-dialog " +
                           ShellWord((scratch.Path() / "w.json").string()));
  ASSERT_EQ(run.status, 0) << run.output;
  // The width is fine, 139 of 158; the height fails, 26 against 13.
  EXPECT_THAT(run.output,
              HasSubstr("window 1: item 9 (\"Zo\xc3\xab \xc3\x85ngstr\xc3\xb6m-"
                        "\xc3\x85kesson...\"): its text is 139 x 26 pixels in "
                        "MS Sans Serif, the item 158 x 13: it does not fit"));
  const auto report = nlohmann::json::parse(Slurp(scratch.Path() / "w.json"));
  const auto &window = report.at("windows").at(0);
  EXPECT_EQ(window.at("font"), "MS Sans Serif");
  // Index 6 is the position in the array, not the item number, which is 9 for this text.
  EXPECT_EQ(window.at("controls").at(6).at("fits"), false);
  EXPECT_EQ(window.at("controls").at(6).at("text_size"),
            nlohmann::json::parse("[139, 26]"));
}

} // namespace
