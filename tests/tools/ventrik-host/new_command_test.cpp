// "ventrik-host new": a project from the template with its name filled
// in, and nothing written over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Creates projects with the new command and reads the written files back. New supplies the source
// tree's template, because the program in the build tree has none beside it; the last check calls
// Host directly to see that said. A good name must reach file names, class name and build target,
// while a bad name or a folder in use must leave existing files untouched.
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
      {"test", 2, "CMake keeps that name for a target of its own"},
      {"all", 2, "CMake keeps that name"},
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

// A name whose class would meet one of the kit's gets "Plugin" after it:
// every name Plugin declares (its operations and members, read from its
// header), the kit's own names beside it, a host service's, a platform
// type's in capitals.
TEST_F(NewCommandTest, AClassNeverMeetsANameOfTheKits) {
  std::ifstream header(std::string(VENTRIK_SOURCE_DIR) + "/framework/plugin.h");
  std::stringstream text;
  text << header.rdbuf();
  const std::string plugin = text.str();
  std::set<std::string> names = {"Plugin", "CreatePlugin", "TsCaption",
                                 "TsBroadEnter", "RECT", "LPSLOT"};
  const std::regex member(R"(\b([A-Z][A-Za-z0-9_]*)\s*(\(|=|;))");
  const std::string body = plugin.substr(plugin.find("class Plugin {"));
  for (auto it = std::sregex_iterator(body.begin(), body.end(), member);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    // Not the macros that make the slot-bound services, nor the names
    // their parameters stand for.
    if (name.find('_') == std::string::npos && name != "Field" &&
        name != "Setting" && name != "Service") {
      names.insert(name);
    }
  }
  ASSERT_GT(names.size(), 20u);
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    const fs::path to = scratch_.Path() / name;
    const HostRun run = New(name + " " + ShellWord(to.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(Slurp(to / (name + ".h")),
                HasSubstr("class " + name + "Plugin : public Plugin"));
  }
  const HostRun plain =
      New("greeter " + ShellWord((scratch_.Path() / "greeter").string()));
  EXPECT_THAT(Slurp(scratch_.Path() / "greeter" / "greeter.h"),
              HasSubstr("class Greeter : public Plugin"));
}

} // namespace
