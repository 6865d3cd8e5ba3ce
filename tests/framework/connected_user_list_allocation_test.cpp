// The users-on-other-slots list when its table cannot grow: every entry is
// still found, newest first, and the table grows once memory is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/connected_user_list.h"
#include "tests/framework/failing_allocator.h"

namespace {

TsBroadEnter Record(std::int32_t multi_id, std::int32_t user_id = 0) {
  TsBroadEnter r{};
  r.MultiID = multi_id;
  r.UserID = user_id;
  return r;
}

std::vector<std::int32_t> Ids(const ConnectedUserList &list) {
  std::vector<std::int32_t> out;
  for (const TsBroadEnter &r : list) {
    out.push_back(r.MultiID);
  }
  return out;
}

TEST(ConnectedUserListAllocationTest, ATableThatCannotGrowStillFindsAll) {
  ConnectedUserList list;
  std::vector<std::int32_t> expected; // front first
  expected.reserve(256); // the test's own allocations are not counted
  auto push = [&](std::int32_t id, std::int32_t user = 0) {
    const bool in = list.PushFront(Record(id, user));
    if (in) {
      expected.insert(expected.begin(), id);
    }
    return in;
  };
  // Enough distinct ids that each new one asks for a larger table.
  for (std::int32_t id = 0; id < 16; ++id) {
    ASSERT_TRUE(push(id));
  }
  int went_in = 0, left_out = 0;
  {
    // Every second allocation fails, now a copy, now the larger table
    // the new id asks for: records go in, or are left out with no change,
    // and the list stays whole.
    FailAllocations failing(0xAAAA'AAAA'AAAA'AAAAu);
    for (std::int32_t id = 16; id < 48; ++id) {
      ++(push(id) ? went_in : left_out);
      // Compared in place: the failing allocations are the list's alone.
      ASSERT_TRUE(std::equal(list.begin(), list.end(), expected.begin(),
                             expected.end(),
                             [](const TsBroadEnter &r, std::int32_t id) {
                               return r.MultiID == id;
                             }))
          << "after id " << id;
    }
  }
  EXPECT_GT(went_in, 0);
  EXPECT_GT(left_out, 0);
  EXPECT_EQ(list.Count(), expected.size());

  // Memory back: the table grows, and a repeated id goes in front of its
  // older copy.
  for (std::int32_t id = 48; id < 200; ++id) {
    ASSERT_TRUE(push(id));
  }
  ASSERT_TRUE(push(0, 7));
  EXPECT_EQ(Ids(list), expected);
  EXPECT_EQ(list.begin()->UserID, 7);

  for (std::int32_t id : std::vector<std::int32_t>(expected)) {
    EXPECT_TRUE(list.RemoveFirst(Record(id))) << id;
  }
  EXPECT_TRUE(list.Empty());
  EXPECT_FALSE(list.RemoveFirst(Record(0)));
}

} // namespace
