// "ventrik-host new": a project from the template with its name filled
// in, and nothing written over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class NewCommandTest : public ::testing::Test {
protected:
  HostRun New(const std::string &arguments) {
    return Host("new --template " +
                ShellWord(std::string(VENTRIK_SOURCE_DIR) + "/template") + " " +
                arguments);
  }
  ScratchDirectory scratch_;
};

TEST_F(NewCommandTest, FillsInTheNameEverywhere) {
  const fs::path to = scratch_.Path() / "project";
  const HostRun run = New("who-is-here " + ShellWord(to.string()));
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char *file :
       {"CMakeLists.txt", "CMakePresets.json", "who_is_here.h",
        "who_is_here.cpp", "who_is_here.session", "who_is_here_test.cpp"}) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::is_regular_file(to / file));
    EXPECT_THAT(Slurp(to / file), Not(HasSubstr("@PLUGIN_")));
    EXPECT_THAT(Slurp(to / file), Not(HasSubstr("@VENTRIK_")));
  }
  EXPECT_THAT(Slurp(to / "who_is_here.h"), HasSubstr("class WhoIsHere "));
  EXPECT_THAT(Slurp(to / "CMakeLists.txt"),
              HasSubstr("ventrik_add_plugin(who-is-here\n"));
  EXPECT_THAT(Slurp(to / "who_is_here.cpp"),
              HasSubstr("#include \"who_is_here.h\""));
}

TEST_F(NewCommandTest, RefusesABadNameAndAFolderInUse) {
  const fs::path used = scratch_.Path() / "used";
  fs::create_directory(used);
  std::ofstream(used / "CMakeLists.txt") << "mine";
  struct Case {
    std::string arguments;
    int status;
    const char *says;
  } cases[] = {
      {"9lives", 2, "starts with a letter"},
      {"my.plugin", 2, "only letters, digits, '-' and '_'"},
      {std::string(65, 'a'), 2, "at most 64"},
      {"ok " + ShellWord(used.string()), 3, "nothing is written over"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments);
    const HostRun run = New(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.says));
  }
  EXPECT_EQ(Slurp(used / "CMakeLists.txt"), "mine");
  // A build tree's program has no template beside it.
  const HostRun bare =
      Host("new x " + ShellWord((scratch_.Path() / "x").string()));
  EXPECT_EQ(bare.status, 3);
  EXPECT_THAT(bare.output, HasSubstr("no template at"));
}

} // namespace
