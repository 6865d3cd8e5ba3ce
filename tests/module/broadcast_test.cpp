// Broadcasts through PLUGBROADCAST of the built modules, against the
// recording host: what the list holds afterwards and which services each
// message made the module call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "framework/plugin.h"
#include "tests/module/loaded_module.h"
#include "tests/support/broadcast_builder.h"
#include "tests/support/host_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace test_broadcast;

struct Own {
  std::uint16_t slot; // what TsSlot answers
  std::uint32_t user; // what TsGetUserID answers
};

class BroadcastTest
    : public HostTest,
      public ::testing::WithParamInterface<const ModuleVariant *> {
protected:
  const ventrik_host::EntryPoints &e() { return EntryOf(*GetParam()); }

  LPSLOT CreateObject(Own own) {
    LPSLOT slot = host().OpenSlot(own.slot);
    host().User(slot).ID = own.user;
    char title[PLUG_TITLE_BUFFER_SIZE];
    e().PLUGTYPE(slot, title);
    return slot;
  }

  std::uint16_t Send(LPSLOT slot, const Message &m) {
    auto buffer = ExactCopy(m);
    return e().PLUGBROADCAST(slot, buffer.get(),
                             static_cast<std::uint16_t>(m.size()));
  }

  // The object's list, front first, as "MultiID/UserID"; the count must
  // agree with the entries.
  static std::vector<std::string> List(LPSLOT slot) {
    const auto *object =
        static_cast<const Plugin *>(host().StoredPointer(slot));
    std::vector<std::string> out;
    for (const TsBroadEnter &r : object->ConnectList) {
      out.push_back(std::to_string(r.MultiID) + "/" + std::to_string(r.UserID));
    }
    EXPECT_EQ(object->ConnectList.Count(), out.size());
    return out;
  }

  // The services a message made the module call, besides finding its
  // object.
  static std::vector<std::string> BroadcastServices() {
    std::vector<std::string> out;
    for (const auto &name : Services()) {
      if (name != "TsGetPointer") {
        out.push_back(name);
      }
    }
    return out;
  }
};

struct Case {
  const char *name;
  Own own;
  std::vector<Message> before; // sent first, unchecked
  Message message;
  std::vector<std::string> list;     // afterwards, front first
  std::vector<std::string> services; // that `message` caused
};

const Own kOwn{1, 17};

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
    host().ClearCalls();
    EXPECT_EQ(Send(slot, c.message), 1);
    EXPECT_THAT(BroadcastServices(), ElementsAreArray(c.services));
    EXPECT_THAT(List(slot), ElementsAreArray(c.list));
    e().PLUGDESTROY(slot);
  }
}

// Messages shorter than their layout or whose count lies: only whole
// records within the length are read, and the result is still 1.
struct Malformed {
  const char *name;
  Message message;
  std::vector<std::string> list;
};

const Message kTwo = AllHere({Rec(1, 11, 2), Rec(2, 12, 3)});

const Malformed kMalformed[] = {
    {"Empty", {}, {}},
    {"AllHereWithoutCount", {1}, {}},
    {"AllHereWithHalfACount", {1, 2}, {}},
    {"CountAboveTheRecords", WithCount(kTwo, 3), {"2/12", "1/11"}},
    {"CountOfAllBitsWithTwoRecords", WithCount(kTwo, 0xFFFF), {"2/12", "1/11"}},
    {"CountBelowTheRecords", WithCount(kTwo, 1), {"1/11"}},
    {"CountZeroWithRecords", WithCount(kTwo, 0), {}},
    {"LastRecordCutShort", Cut(kTwo, kTwo.size() - 1), {"1/11"}},
    {"CountWithoutRecords", Cut(WithCount(kTwo, 5), 3), {}},
    {"EnterCutShort", Cut(Enter(Rec(3, 13, 2)), 113), {}},
    {"EnterWithoutRecord", {2}, {}},
    {"EnterWithBytesAfter",
     [] {
       Message m = Enter(Rec(3, 13, 2));
       m.push_back(0xEE);
       return m;
     }(),
     {"3/13"}},
};

TEST_P(BroadcastTest, MalformedMessages) {
  for (const Malformed &c : kMalformed) {
    SCOPED_TRACE(c.name);
    host().Reset();
    LPSLOT slot = CreateObject(kOwn);
    host().ClearCalls();
    EXPECT_EQ(Send(slot, c.message), 1);
    EXPECT_THAT(List(slot), ElementsAreArray(c.list));
    e().PLUGDESTROY(slot);
  }
}

TEST_P(BroadcastTest, ShortLeaveRemovesNothingEvenWhenItsIdMatches) {
  LPSLOT slot = CreateObject(kOwn);
  Send(slot, Enter(Rec(3, 13, 2)));
  for (std::size_t n : {1, 5, 113}) {
    EXPECT_EQ(Send(slot, Cut(Leave(Rec(3, 13, 2)), n)), 1) << n;
  }
  EXPECT_THAT(List(slot), ElementsAre("3/13"));
  e().PLUGDESTROY(slot);
}

TEST_P(BroadcastTest, NoMessageLengthOrNullBufferReadsNothing) {
  LPSLOT slot = CreateObject(kOwn);
  EXPECT_EQ(e().PLUGBROADCAST(slot, nullptr, 0), 1);
  EXPECT_EQ(e().PLUGBROADCAST(slot, nullptr, 200), 1);
  EXPECT_THAT(List(slot), ElementsAre());
  e().PLUGDESTROY(slot);
}

// The largest all-here a 16-bit length allows, and records at an odd
// address, as a host may pass them.
TEST_P(BroadcastTest, LargestAllHereFromAnUnalignedBuffer) {
  std::vector<TsBroadEnter> records;
  for (std::int32_t i = 0; i < 579; ++i) {
    records.push_back(Rec(i, i, 2));
  }
  const Message m = broadcast::AllHereMessage(records);
  ASSERT_EQ(m.size(), 65430u);
  std::vector<std::uint8_t> odd(m.size() + 1);
  std::memcpy(odd.data() + 1, m.data(), m.size());

  LPSLOT slot = CreateObject(kOwn);
  EXPECT_EQ(e().PLUGBROADCAST(slot, odd.data() + 1,
                              static_cast<std::uint16_t>(m.size())),
            1);
  const std::vector<std::string> list = List(slot);
  ASSERT_EQ(list.size(), 579u);
  EXPECT_EQ(list.front(), "578/578");
  EXPECT_EQ(list.back(), "0/0");
  e().PLUGDESTROY(slot); // releases every entry (the leak checker watches)
}

// Every field of a record is kept as it came, the names byte for byte.
TEST_P(BroadcastTest, EntriesAreWholeCopies) {
  TsBroadEnter r = Rec(-7, 0x7FFFFFFF, 255);
  std::memset(r.Handle, 0xAB, sizeof r.Handle); // no NUL at all
  LPSLOT slot = CreateObject(kOwn);
  Send(slot, Enter(r));
  const auto *object = static_cast<const Plugin *>(host().StoredPointer(slot));
  ASSERT_EQ(object->ConnectList.Count(), 1u);
  EXPECT_EQ(std::memcmp(&*object->ConnectList.begin(), &r, sizeof r), 0);
  e().PLUGDESTROY(slot);
}

INSTANTIATE_TEST_SUITE_P(Variants, BroadcastTest,
                         ::testing::Values(&kVariants[0], &kVariants[1]),
                         VariantName);

} // namespace
