// One call, and how the caller left its window told to the module.
#include "tools/hosting/one_call.h"

#include <gtest/gtest.h>

#include "tests/support/board_directory.h"

namespace {

using hosting::WindowEnd;

// One way of leaving the window and the answers expected back. An empty button means PLUGBUTTON
// gave no answer, which differs from an answer of 0.
struct Left {
  const char *name;
  WindowEnd end;
  bool told; // the module heard of it at all
  std::optional<std::uint16_t> button;
  std::uint16_t dialog;
};

class WindowLeftTest : public ::testing::TestWithParam<Left> {};

TEST_P(WindowLeftTest, IsToldWithPlugButtonAndPlugDialog) {
  BoardDirectory directory;
  hosting::PluginModule module(std::string(VENTRIK_BUILD_DIR) +
                               "/answering-plugin" VENTRIK_MODULE_SUFFIX);
  ASSERT_TRUE(module.IsOpen()) << module.Error();
  int shown = 0;
  // The callback stands in for the caller: it gets the window the module shows and returns how it
  // was left, which RunOneCall then passes on to the module.
  const hosting::CallOutcome outcome =
      hosting::RunOneCall(module, {}, [&](const tarselw::Dialog &window) {
        ++shown;
        EXPECT_EQ(window.title, "Answers");
        return GetParam().end;
      });
  EXPECT_EQ(shown, 1);
  if (!GetParam().told) {
    EXPECT_TRUE(outcome.answers.empty());
    return;
  }
  ASSERT_EQ(outcome.answers.size(), 1u);
  EXPECT_EQ(outcome.answers[0].button, GetParam().button);
  EXPECT_EQ(outcome.answers[0].dialog, GetParam().dialog);
}

// The plug-in adds 1000 to a button id and 2000 to a dialog result, so button 7 gives 1007 and
// 2007. Closing without a button skips PLUGBUTTON and reports result 2, the same as the "No"
// button, hence 2002.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowLeftTest,
    ::testing::Values(
        Left{"Default", {WindowEnd::By::kButton, 7}, true, 1007, 2007},
        Left{"Other", {WindowEnd::By::kButton, 2}, true, 1002, 2002},
        Left{"Closed", {WindowEnd::By::kClosing, 0}, true, std::nullopt, 2002},
        Left{"Unanswered", {}, false, std::nullopt, 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
