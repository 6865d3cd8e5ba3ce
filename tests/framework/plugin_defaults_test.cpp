// The base class's neutral answers, on an object that overrides none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/framework/test_plugins.h"
#include "tests/support/host_fixture.h"

namespace {

using ::testing::ElementsAre;

// Checks the base class through MinimalPlugin, first by calling its members directly and then
// through the exported entry points. The direct tests build the object on the stack, so neither
// PLUGTYPE nor PLUGDESTROY takes part. The last test registers an object through the factory and
// compares its answers with those of an unused slot.
TEST_F(HostTest, BaseQuestionsHaveNeutralAnswers) {
  LPSLOT slot = host().OpenSlot(1);
  MinimalPlugin plugin(slot);
  EXPECT_EQ(plugin.Title(), nullptr);
  ASSERT_NE(plugin.DLLName(), nullptr);
  EXPECT_STREQ(plugin.DLLName(), "");
  ASSERT_NE(plugin.DestName(), nullptr);
  EXPECT_STREQ(plugin.DestName(), "");
  // Filled beforehand, so the empty string expected below proves that DLLArgs wrote to the buffer.
  char args[PLUG_TITLE_BUFFER_SIZE] = "junk";
  plugin.DLLArgs(args);
  EXPECT_STREQ(args, "");
  EXPECT_EQ(plugin.MultiLingual, 0);
  EXPECT_TRUE(plugin.ConnectList.Empty());
  EXPECT_EQ(plugin.SlotH, slot);
}

// The inner block ends the object's life before the calls are examined, so its destructor is
// covered too.
TEST_F(HostTest, ConstructionDoesNotCallTheHost) {
  LPSLOT slot = host().OpenSlot(1);
  { MinimalPlugin plugin(slot); }
  // Destroyed without a language library: TsFreeLangLibrary is not called.
  EXPECT_TRUE(host().Calls().empty());
}

TEST_F(HostTest, SlotBoundMembersPassTheSlotFirst) {
  LPSLOT slot = host().OpenSlot(9);
  host().User(slot).First = "Ann";
  host().Board().PageFrom = 61;
  MinimalPlugin plugin(slot);
  // Room for the limit of 20 characters and a terminator.
  char first[21];
  plugin.TsGetUserFirst(first, 20);
  plugin.TsSetUserBalance(5);
  EXPECT_EQ(plugin.TsGetSysPageFrom(), 61);
  EXPECT_STREQ(first, "Ann");
  EXPECT_EQ(host().User(slot).Balance, 5u);
  // The members were called without a slot, yet each logged call names #9, the slot given to the
  // constructor.
  EXPECT_THAT(Calls(), ElementsAre("TsGetUserFirst(#9, limit=20) -> \"Ann\"",
                                   "TsSetUserBalance(#9, value=5)",
                                   "TsGetSysPageFrom(#9) -> 61"));
}

// An object that overrides nothing answers each request as a slot with no
// object does: the base's defaults are the list's neutral answers.
TEST_F(HostTest, BaseAnswersAsASlotWithNoObject) {
  LPSLOT empty = host().OpenSlot(1);
  LPSLOT held = host().OpenSlot(2);
  g_make_plugin = [](LPSLOT s) { return new MinimalPlugin(s); };
  char title[PLUG_TITLE_BUFFER_SIZE];
  PLUGTYPE(held, title);
  // Clears the global factory so that later tests don't inherit it.
  g_make_plugin = nullptr;

  std::uint8_t bytes[4] = {0, 1, 2, 3};
  char name[] = "", dest[8] = "";
  const std::function<std::int64_t(LPSLOT)> requests[] = {
      [](LPSLOT s) { return PLUGPROCESS(s); },
      [](LPSLOT s) { return PLUGDIALOG(s, 1); },
      [](LPSLOT s) { return PLUGBUTTON(s, 9); },
      [&](LPSLOT s) { return PLUGDATA(s, 1, bytes); },
      [](LPSLOT s) { return PLUGMOUSE(s, 1, 2, 3); },
      [](LPSLOT s) { return std::int64_t{PLUGDLLSIZE(s)}; },
      [&](LPSLOT s) { return PLUGNEXTDLL(s, name, 7, dest, 7); },
      [](LPSLOT s) {
        // The version check treats a system other than 1 separately, so it is asked with 0 here
        // and with 1 next.
        return PLUGDLLVERIFY(s, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
      },
      [](LPSLOT s) {
        return PLUGDLLVERIFY(s, 1, nullptr, nullptr, nullptr, nullptr, nullptr);
      },
      [&](LPSLOT s) { return PLUGCOMMAND(s, bytes, 4); },
      [&](LPSLOT s) { return PLUGBROADCAST(s, bytes, 4); },
      [&](LPSLOT s) { return PLUGRECEIVE(s, bytes, 4, 7); },
  };
  // The index in a failure message counts from 0, so request 7 is the first PLUGDLLVERIFY.
  for (std::size_t i = 0; i < std::size(requests); ++i) {
    EXPECT_EQ(requests[i](held), requests[i](empty)) << "request " << i;
  }
  // Only held went through PLUGTYPE, so only it has an object to destroy.
  PLUGDESTROY(held);
}

} // namespace
