// The base class's neutral answers, on an object that overrides none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/framework/test_plugins.h"
#include "tests/support/host_fixture.h"

namespace {

using ::testing::ElementsAre;

TEST_F(HostTest, BaseQuestionsHaveNeutralAnswers) {
  LPSLOT slot = host().OpenSlot(1);
  MinimalPlugin plugin(slot);
  EXPECT_EQ(plugin.Title(), nullptr);
  ASSERT_NE(plugin.DLLName(), nullptr);
  EXPECT_STREQ(plugin.DLLName(), "");
  ASSERT_NE(plugin.DestName(), nullptr);
  EXPECT_STREQ(plugin.DestName(), "");
  char args[PLUG_TITLE_BUFFER_SIZE] = "junk";
  plugin.DLLArgs(args);
  EXPECT_STREQ(args, "");
  EXPECT_EQ(plugin.MultiLingual, 0);
  EXPECT_TRUE(plugin.ConnectList.Empty());
  EXPECT_EQ(plugin.SlotH, slot);
}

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
  char first[21];
  plugin.TsGetUserFirst(first, 20);
  plugin.TsSetUserBalance(5);
  EXPECT_EQ(plugin.TsGetSysPageFrom(), 61);
  EXPECT_STREQ(first, "Ann");
  EXPECT_EQ(host().User(slot).Balance, 5u);
  EXPECT_THAT(Calls(), ElementsAre("TsGetUserFirst(#9, limit=20) -> \"Ann\"",
                                   "TsSetUserBalance(#9, value=5)",
                                   "TsGetSysPageFrom(#9) -> 61"));
}

} // namespace
