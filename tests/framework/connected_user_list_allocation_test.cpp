// The users-on-other-slots list when its table cannot grow: every entry is
// still found, newest first, and the table grows once memory is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/connected_user_list.h"
#include "tests/framework/failing_allocator.h"
#include "tests/framework/user_record.h"

namespace {

std::vector<std::int32_t> Ids(const ConnectedUserList &list) {
  std::vector<std::int32_t> out;
  for (const TsBroadEnter &r : list) {
    out.push_back(r.MultiID);
  }
  return out;
}

// Failing allocations (now a copy, now the larger table a new id asks for)
// leave a record out with no change, or let it in; either way the list
// stays whole and every entry is found, newest first.
TEST(ConnectedUserListAllocationTest, FailuresLeaveRecordsOutAndTheListWhole) {
  for (const std::uint64_t mask :
       {0xAAAA'AAAA'AAAA'AAAAu, 0x5555'5555'5555'5555u, 0xCCCC'CCCC'CCCC'CCCCu,
        0xFFFF'FFFF'0000'0000u, FailAllocations::kAll}) {
    SCOPED_TRACE(mask);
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
    for (std::int32_t id = 0; id < 17; ++id) {
      ASSERT_TRUE(push(id));
    }
    // A leave: the list finds its entries by id from now on.
    ASSERT_TRUE(list.RemoveFirst(Record(16)));
    expected.erase(expected.begin());
    int went_in = 0, left_out = 0;
    {
      FailAllocations failing(mask);
      for (std::int32_t id = 17; id < 60; ++id) {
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
    EXPECT_GT(left_out, 0);
    EXPECT_EQ(list.Count(), expected.size());

    // Memory back: the table grows, and a repeated id goes in front of
    // its older copy.
    for (std::int32_t id = 60; id < 200; ++id) {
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
}

// Without memory for the table at the first leave, the list is searched
// as it stands, and later leaves still find their entries.
TEST(ConnectedUserListAllocationTest, NoTableMeansASearchedList) {
  ConnectedUserList list;
  for (std::int32_t id = 0; id < 100; ++id) {
    ASSERT_TRUE(list.PushFront(Record(id % 40, id)));
  }
  {
    FailAllocations failing(FailAllocations::kAll);
    EXPECT_TRUE(list.RemoveFirst(Record(5))); // the copy of 85
    EXPECT_FALSE(list.RemoveFirst(Record(40)));
  }
  EXPECT_TRUE(list.RemoveFirst(Record(5))); // 45, now through the table
  std::vector<std::int32_t> users;
  for (const TsBroadEnter &r : list) {
    if (r.MultiID == 5) {
      users.push_back(r.UserID);
    }
  }
  EXPECT_EQ(users, std::vector<std::int32_t>{5});
  EXPECT_EQ(list.Count(), 98u);
}

} // namespace
