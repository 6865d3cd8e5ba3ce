// The stand-in board: what every tool drives a module on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"
#include "tests/support/board_directory.h"
#include "tests/support/loaded_module.h"
#include "tools/hosting/broadcast_messages.h"
#include "tools/hosting/demo_board.h"
#include "tools/hosting/stand_in_board.h"

namespace {

using ::testing::HasSubstr;

class StandInBoardTest : public ::testing::Test {
protected:
  BoardDirectory directory_; // the module keeps its record here
  hosting::PluginModule module_{ModulePath(kVariants[0].file)};
};

// Whatever the process's host held before, a board starts from a fresh one
// set up as it is told, and leaves a fresh one behind.
TEST_F(StandInBoardTest, StartsFromAFreshHostAndLeavesOneBehind) {
  ASSERT_TRUE(module_.IsOpen()) << module_.Error();
  tarselw::Host &host = tarselw::Host::Instance();
  host.Reset();
  host.OpenSlot(9);
  host.Board().SystemName = "Left Over";
  int stale_hook_calls = 0;
  host.OnServiceCall([&](const tarselw::ServiceCall &) { ++stale_hook_calls; });

  hosting::BoardSetup setup;
  setup.settings.SystemName = "Fresh Board";
  setup.clock = tarselw::EncodeDate(2026, 7, 4, 12);
  {
    hosting::StandInBoard board(module_, setup);
    EXPECT_TRUE(host.Slots().empty());
    EXPECT_EQ(host.Board().SystemName, "Fresh Board");
    EXPECT_EQ(host.Board().TimeZone, hosting::DemoBoard().TimeZone);
    EXPECT_EQ(host.Now(), *setup.clock);
    board.Start();
    LPSLOT slot = board.Open(3, hosting::DemoCaller());
    char title[PLUG_TITLE_BUFFER_SIZE] = {};
    board.PLUGTYPE(slot, title);
    EXPECT_FALSE(host.Calls().empty()); // recorded, as set up
    board.PLUGDESTROY(slot);
    // Left open, and the module left started: the board ends both.
  }
  EXPECT_EQ(stale_hook_calls, 0);
  EXPECT_TRUE(host.Slots().empty());
  EXPECT_EQ(host.Board().SystemName, "");
}

// A call driven by hand: the window comes to the hook with its slot, and
// the caption comes back as the module left it.
TEST_F(StandInBoardTest, HandsBackWindowsCaptionsAndServiceCalls) {
  ASSERT_TRUE(module_.IsOpen()) << module_.Error();
  hosting::StandInBoard board(module_);
  std::vector<std::string> windows;
  board.OnWindow([&](LPSLOT slot, const tarselw::Dialog &dialog) {
    windows.push_back(std::to_string(board.Line(slot)) + " " + dialog.title);
  });
  std::vector<std::string> services;
  board.OnServiceCall([&](const tarselw::ServiceCall &call) {
    services.push_back(call.Text());
  });

  EXPECT_EQ(board.Start(), 1);
  tarselw::UserRecord caller = hosting::DemoCaller();
  caller.ID = 4242;
  LPSLOT slot = board.Open(7, caller);
  EXPECT_EQ(board.Line(slot), 7);
  EXPECT_EQ(board.Caller(slot).ID, 4242u);
  char title[PLUG_TITLE_BUFFER_SIZE] = {};
  board.PLUGTYPE(slot, title);
  board.PLUGPROCESS(slot);
  EXPECT_THAT(windows, ::testing::ElementsAre(
                           HasSubstr("7 Welcome to Ventrik Demo Board")));
  EXPECT_EQ(board.Caption(slot), "Dorvane");
  EXPECT_THAT(services, ::testing::Contains(HasSubstr(
                            "TsGetUserFirst(#7, limit=60) -> \"Dana\"")));
  board.PLUGDESTROY(slot);
  board.Close(slot);
  EXPECT_EQ(board.Line(slot), 0);
  EXPECT_EQ(board.End(), 1);
  EXPECT_EQ(BoardDirectory::Read("call_cnt.cfg"), "1,\"Dana K Ryder\"");
}

// The order of a call that every tool follows: the caller arrives (the
// slot opens, PLUGTYPE, an enter to the others, an all-here to the new
// one), hangs up (a leave to the others, PLUGDESTROY, the slot closes), and
// whoever is on when the module ends hangs up first, in order of arrival.
TEST_F(StandInBoardTest, OwnsTheOrderOfACall) {
  ASSERT_TRUE(module_.IsOpen()) << module_.Error();
  hosting::StandInBoard board(module_);
  std::vector<std::string> steps;
  board.AroundSteps(
      [&](const hosting::BoardStep &step, const hosting::TakeStep &take) {
        static const char *const kNames[] = {"opened", "type", "broadcast",
                                             "destroy", "closing"};
        std::string said = std::string(kNames[static_cast<int>(step.kind)]) +
                           " #" + std::to_string(step.line);
        if (step.kind == hosting::BoardStep::Kind::kBroadcast) {
          said += " " + hosting::MessageLines(step.message)[0];
        }
        steps.push_back(said);
        return take();
      });
  board.Start();
  const hosting::Arrival first = board.Arrive(1, hosting::DemoCaller());
  EXPECT_EQ(first.type, 1);
  EXPECT_EQ(first.multi_id, 1);
  const hosting::Arrival second = board.Arrive(2, hosting::DemoCaller());
  EXPECT_EQ(second.multi_id, 2);
  board.Arrive(3, hosting::DemoCaller());
  EXPECT_EQ(board.SlotOn(2), second.slot);
  board.HangUp(second.slot);
  EXPECT_EQ(board.SlotOn(2), nullptr);
  EXPECT_EQ(board.End(), 1);
  EXPECT_FALSE(board.Started());
  EXPECT_THAT(
      steps,
      ::testing::ElementsAre(
          "opened #1", "type #1", "broadcast #1 all-here of 0", //
          "opened #2", "type #2", HasSubstr("broadcast #1 enter {MultiID=2"),
          "broadcast #2 all-here of 1", //
          "opened #3", "type #3", HasSubstr("broadcast #1 enter {MultiID=3"),
          HasSubstr("broadcast #2 enter {MultiID=3"),
          "broadcast #3 all-here of 2", //
          HasSubstr("broadcast #1 leave {MultiID=2"),
          HasSubstr("broadcast #3 leave {MultiID=2"), "destroy #2",
          "closing #2", //
          HasSubstr("broadcast #3 leave {MultiID=1"), "destroy #1",
          "closing #1", "destroy #3", "closing #3"));
  EXPECT_TRUE(board.Host().Slots().empty());
}

} // namespace
