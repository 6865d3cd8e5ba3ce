// A name in a board's code page, from the text a sysop types to the module
// and back to the window, on the platform's own converters: the host's
// edges as the host program sets them up, on every build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/board_directory.h"
#include "tests/support/loaded_module.h"
#include "tools/codepage/code_page.h"
#include "tools/hosting/session.h"

namespace {

using ::testing::HasSubstr;

TEST(BoardRoundTripTest, TheModuleGetsTheCodePagesBytesAndTheWindowTheText) {
  const struct {
    const char *code_page, *name, *bytes;
  } cases[] = {
      {"1252", "Zo\xc3\xab", "Zo\xeb"},
      {"850", "Zo\xc3\xab", "Zo\x89"},
      {"1251", "\xd0\x81\xd0\xb6", "\xa8\xe6"},
  };
  hosting::PluginModule module(ModulePath(kVariants[0].file));
  ASSERT_TRUE(module.IsOpen()) << module.Error();
  for (const auto &c : cases) {
    const BoardDirectory board;
    const auto page = codepage::CodePage::Named(c.code_page);
    ASSERT_TRUE(page) << c.code_page;
    const auto bytes = page->ToBoard(c.name);
    ASSERT_TRUE(bytes) << bytes.error();

    tarselw::UserRecord caller;
    caller.First = *bytes;
    const std::vector<hosting::SessionEvent> events = {
        {hosting::events::Call{1, caller}, {}},
        {hosting::events::Call{2, caller}, {}}};
    hosting::SessionOptions options;
    options.shown = [&](std::string_view text) {
      return page->ToTerminal(text);
    };
    std::ostringstream out;
    hosting::RunSession(module, events, options, out);

    EXPECT_EQ(BoardDirectory::Read("call_cnt.cfg"),
              std::string("2,\"") + c.bytes + "  \"")
        << c.code_page;
    EXPECT_THAT(out.str(), HasSubstr(std::string("line 1: ") + c.name));
    EXPECT_THAT(out.str(),
                HasSubstr(std::string("| Last Caller : ") + c.name + "  "));
  }
}

} // namespace
