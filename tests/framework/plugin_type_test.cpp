// PLUGTYPE: creating, asking and registering a slot's object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "tests/framework/test_plugins.h"
#include "tests/support/host_fixture.h"

namespace {

using ::testing::ElementsAre;

// Checks PLUGTYPE, and PLUGDATA after it, against the recording host, with a ScriptedPlugin whose
// answers the test sets. The tests that need an object put a factory in g_make_plugin, open a slot
// and call PLUGTYPE, then look at the returned type, the title bytes or the recorded services. The
// factories capture locals by reference, so g_make_plugin is emptied before those locals go;
// PLUGDESTROY comes first and ends the object.
constexpr std::size_t kGuard = 64; // bytes past the documented buffer
// None of the cases' strings holds this character, so a stray write of their text or of a NUL
// shows in the guard bytes.
constexpr char kUntouched = '\x7e';

struct TitleCase {
  const char *label;
  std::uint16_t type;
  bool has_title;
  std::string title, name, args;
  std::string expected; // the bytes up to and including the last NUL
};

class PlugTypeTitle : public HostTest,
                      public ::testing::WithParamInterface<TitleCase> {};

TEST_P(PlugTypeTitle, StoresWhatTheTypeAsksForWithinTheBuffer) {
  const TitleCase &c = GetParam();
  ScriptedPlugin *made = nullptr;
  g_make_plugin = [&](LPSLOT slot) {
    made = new ScriptedPlugin(slot);
    made->type = c.type;
    made->has_title = c.has_title;
    made->title = c.title;
    made->name = c.name;
    made->args = c.args;
    return made;
  };
  LPSLOT slot = host().OpenSlot(1);
  std::array<char, PLUG_TITLE_BUFFER_SIZE + kGuard> buffer;
  buffer.fill(kUntouched);

  EXPECT_EQ(PLUGTYPE(slot, buffer.data()), c.type); // all 16 bits
  EXPECT_EQ(std::string(buffer.data(), c.expected.size()), c.expected);
  for (std::size_t i = PLUG_TITLE_BUFFER_SIZE; i < buffer.size(); ++i) {
    ASSERT_EQ(buffer[i], kUntouched) << "wrote past the buffer at " << i;
  }
  EXPECT_EQ(host().StoredPointer(slot), made);
  PLUGDESTROY(slot);
  g_make_plugin = nullptr;
}

const std::string k300(300, 'n');

// Lengths are given because a std::string made from a bare literal stops at its first NUL. The low
// twelve bits choose the layout: 0x1003 & 0xFFF is 3, name then args, while 0x0013 gives 0x013,
// the title. ArgsCutToFit adds up to 256 bytes: 250 of name, a NUL, four of args and a last NUL.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlugTypeTitle,
    ::testing::Values(
        TitleCase{"NoTitleGivesEmpty", 1, false, "", "", "",
                  std::string("\0", 1)},
        TitleCase{"Title", 2, true, "Hello", "", "", std::string("Hello\0", 6)},
        TitleCase{"NameNulArgs", 0x1003, true, "ignored", "Mod", "a b",
                  std::string("Mod\0a b\0", 8)},
        TitleCase{"EmptyNameKeepsArgsFromSecondByte", 3, false, "", "", "xyz",
                  std::string("\0xyz\0", 5)},
        TitleCase{"LowTwelveBitsNotThree", 0x0013, true, "T", "Mod", "a",
                  std::string("T\0", 2)},
        TitleCase{"LongTitleCut", 1, true, k300, "", "",
                  std::string(255, 'n') + std::string("\0", 1)},
        TitleCase{"LongNameCutLeavesNoArgs", 3, false, "", k300, "args",
                  std::string(255, 'n') + std::string("\0", 1)},
        TitleCase{"ArgsCutToFit", 3, false, "", std::string(250, 'm'),
                  "0123456789",
                  std::string(250, 'm') + std::string("\0", 1) + "0123" +
                      std::string("\0", 1)}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(HostTest, PlugTypeAsksTypeAndLanguageBeforeRegistering) {
  ScriptedPlugin *made = nullptr;
  g_make_plugin = [&](LPSLOT slot) {
    made = new ScriptedPlugin(slot);
    made->type = 1;
    made->load_language = true;
    return made;
  };
  LPSLOT slot = host().OpenSlot(4);
  char title[PLUG_TITLE_BUFFER_SIZE];
  PLUGTYPE(slot, title);
  EXPECT_EQ(made->type_calls, 1);
  EXPECT_EQ(made->MultiLingual, 1); // InitLanguage ran
  EXPECT_THAT(Services(), ElementsAre("TsSetPointer"));

  // A class that loaded a language library gives it back on destruction.
  host().ClearCalls();
  // The counter is static and runs on across tests, so only the difference from here counts.
  const int destroyed = ScriptedPlugin::destroyed;
  PLUGDESTROY(slot);
  EXPECT_EQ(ScriptedPlugin::destroyed, destroyed + 1);
  EXPECT_THAT(Services(), ElementsAre("TsGetPointer", "TsFreeLangLibrary"));
  g_make_plugin = nullptr;
}

TEST_F(HostTest, PlugTypeRegistersNothingWhenNoObjectCanBeMade) {
  g_make_plugin = nullptr; // CreatePlugin answers null
  LPSLOT slot = host().OpenSlot(1);
  // The preset text shows that PLUGTYPE leaves the buffer alone when it has no object.
  char title[PLUG_TITLE_BUFFER_SIZE] = "unchanged";
  EXPECT_EQ(PLUGTYPE(slot, title), 0);
  EXPECT_STREQ(title, "unchanged");
  EXPECT_TRUE(Calls("TsSetPointer").empty());
}

TEST_F(HostTest, PlugDataSwapsItsArguments) {
  ScriptedPlugin *made = nullptr;
  g_make_plugin = [&](LPSLOT slot) { return made = new ScriptedPlugin(slot); };
  LPSLOT slot = host().OpenSlot(1);
  char title[PLUG_TITLE_BUFFER_SIZE];
  PLUGTYPE(slot, title);
  int payload = 0;
  // PLUGDATA takes the number before the pointer, DravelData the pointer before the number; 77 is
  // DravelData's fixed answer, passed back.
  EXPECT_EQ(PLUGDATA(slot, -3, &payload), 77);
  EXPECT_EQ(made->last_data, &payload);
  EXPECT_EQ(made->last_more, -3);
  PLUGDESTROY(slot);
  g_make_plugin = nullptr;
}

} // namespace
