// Broadcasts through PLUGBROADCAST of the built modules, against the
// recording host: what the list holds afterwards and which services each
// message made the module call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/module/broadcast_fixture.h"

namespace broadcast_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace test_broadcast;

// Runs a table of broadcasts through each of two module variants. A row gives the object's own
// slot and user, the messages that fill its list, the one message under test, and what must
// follow: the list and the services called. Each row gets a reset host and a fresh object, so rows
// do not depend on one another.
struct Case {
  const char *name;
  Own own;
  std::vector<Message> before; // sent first, unchecked
  Message message;
  std::vector<std::string> list;     // afterwards, front first
  std::vector<std::string> services; // that `message` caused
};

// New records go to the front, so an all-here of 1, 2, 3 onto 9 lists 3, 2, 1, 9. For an enter,
// the services show the order of the own-user test: the slot is compared first, and TsGetUserID is
// called only when it matches. User ids compare as 32 bits, so -1 equals 0xFFFFFFFF. Slot 257 must
// not be cut to a byte, or it would become 1 and match the record's slot.
const Case kCases[] = {
    // All-here.
    {"AllHereOfNoneLeavesTheList",
     kOwn,
     {Enter(Rec(9, 5, 2))},
     AllHere({}),
     {"9/5"},
     {}},
    {"AllHereListsInReverseAheadOfOlderEntries",
     kOwn,
     {Enter(Rec(9, 5, 2))},
     AllHere({Rec(1, 11, 2), Rec(2, 12, 3), Rec(3, 13, 4)}),
     {"3/13", "2/12", "1/11", "9/5"},
     {}},
    {"AllHereAddsRepeatsAgain",
     kOwn,
     {AllHere({Rec(1, 11, 2), Rec(2, 12, 3)})},
     AllHere({Rec(1, 21, 2), Rec(2, 22, 3)}),
     {"2/22", "1/21", "2/12", "1/11"},
     {}},
    {"AllHereKeepsTheOwnUser",
     kOwn,
     {},
     AllHere({Rec(1, 17, 1)}),
     {"1/17"},
     {}},
    // Enter and the own-user rule.
    {"EnterOfTheOwnUserIsIgnored",
     kOwn,
     {},
     Enter(Rec(1, 17, 1)),
     {},
     {"TsSlot", "TsGetUserID"}},
    {"EnterOfTheSameUserOnAnotherSlot",
     kOwn,
     {},
     Enter(Rec(1, 17, 2)),
     {"1/17"},
     {"TsSlot"}},
    {"EnterOfAnotherUserOnThisSlot",
     kOwn,
     {},
     Enter(Rec(1, 18, 1)),
     {"1/18"},
     {"TsSlot", "TsGetUserID"}},
    {"EnterComparesAllUserIdBits",
     {1, 0xFFFFFFFF},
     {},
     Enter(Rec(1, -1, 1)),
     {},
     {"TsSlot", "TsGetUserID"}},
    // The slot byte is widened without sign: 200 is slot 200, not -56.
    {"EnterOfTheOwnUserOnASlotAbove127IsIgnored",
     {200, 17},
     {},
     Enter(Rec(1, 17, 200)),
     {},
     {"TsSlot", "TsGetUserID"}},
    {"EnterOnASlotAbove255IsNeverOwn",
     {257, 17},
     {},
     Enter(Rec(1, 17, 1)),
     {"1/17"},
     {"TsSlot"}},
    {"EnterTwiceKeepsBoth",
     kOwn,
     {Enter(Rec(4, 11, 2))},
     Enter(Rec(4, 12, 3)),
     {"4/12", "4/11"},
     {"TsSlot"}},
    // Leave.
    {"LeaveRemovesTheFrontMostEqualEntry",
     kOwn,
     {Enter(Rec(4, 11, 2)), Enter(Rec(5, 15, 2)), Enter(Rec(4, 12, 3))},
     Leave(Rec(4, 99, 9)),
     {"5/15", "4/11"},
     {}},
    {"LeaveMatchesOnMultiIdAlone",
     kOwn,
     {AllHere({Rec(6, 11, 2), Rec(7, 12, 3)})},
     Leave(broadcast::MakeRecord(6, -3, 200, "x", "y", "z", "w")),
     {"7/12"},
     {}},
    {"LeaveOfAnUnlistedIdChangesNothing",
     kOwn,
     {Enter(Rec(4, 11, 2))},
     Leave(Rec(5, 11, 2)),
     {"4/11"},
     {}},
    // Other codes.
    {"CodeZeroIsIgnored",
     kOwn,
     {Enter(Rec(4, 11, 2))},
     WithCode(AllHere({Rec(1, 11, 2)}), 0),
     {"4/11"},
     {}},
    {"CodeFourIsIgnored", kOwn, {}, WithCode(Enter(Rec(1, 11, 2)), 4), {}, {}},
    {"Code255IsIgnored",
     kOwn,
     {Enter(Rec(4, 11, 2))},
     WithCode(Leave(Rec(4, 11, 2)), 255),
     {"4/11"},
     {}},
};

TEST_P(BroadcastTest, Messages) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    host().Reset();
    LPSLOT slot = CreateObject(c.own);
    for (const Message &m : c.before) {
      Send(slot, m);
    }
    // Drops the calls made by PLUGTYPE and the earlier messages, so the services checked are those
    // of the tested message alone.
    host().ClearCalls();
    // Ignored messages answer 1 as well, so only the list and the services tell them apart.
    EXPECT_EQ(Send(slot, c.message), 1);
    EXPECT_THAT(BroadcastServices(), ElementsAreArray(c.services));
    EXPECT_THAT(List(slot), ElementsAreArray(c.list));
    e().PLUGDESTROY(slot);
  }
}

// BroadcastTest lives in a shared header, so this also supplies the variants to the
// malformed-message tests when they are linked into the same program.
INSTANTIATE_TEST_SUITE_P(Variants, BroadcastTest,
                         ::testing::Values(&kVariants[0], &kVariants[1]),
                         VariantName);

} // namespace
} // namespace broadcast_test
