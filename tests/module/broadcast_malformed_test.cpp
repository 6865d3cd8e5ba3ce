// Broadcasts through PLUGBROADCAST of the built modules that are cut short,
// lie about their count, come without a buffer or fill the largest
// message: nothing beyond the length is read, and every record is copied
// whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/module/broadcast_fixture.h"

namespace broadcast_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace test_broadcast;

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

} // namespace
} // namespace broadcast_test
