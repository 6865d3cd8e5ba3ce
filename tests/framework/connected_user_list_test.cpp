// The users-on-other-slots list and the record equality it relies on.
#include "framework/connected_user_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <forward_list>
#include <iterator>
#include <random>
#include <vector>

#include "tests/framework/user_record.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::int32_t> Ids(const ConnectedUserList &list) {
  std::vector<std::int32_t> out;
  for (const auto &r : list) {
    out.push_back(r.MultiID * 100 + r.UserID);
  }
  return out;
}

TEST(TsBroadEnterTest, EqualityIsOnMultiIdAlone) {
  TsBroadEnter a = Record(5, 1), b = Record(5, 2);
  std::snprintf(b.First, sizeof b.First, "%s", "Other");
  b.Slot = 9;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(Record(5) == Record(-5));
  EXPECT_FALSE(Record(0x10000) == Record(0));
}

TEST(ConnectedUserListTest, NewestFirstWithDuplicatesAndCount) {
  ConnectedUserList list;
  EXPECT_TRUE(list.Empty());
  ASSERT_TRUE(list.PushFront(Record(1, 1)));
  ASSERT_TRUE(list.PushFront(Record(2, 1)));
  ASSERT_TRUE(list.PushFront(Record(1, 2))); // a duplicate MultiID
  EXPECT_THAT(Ids(list), ElementsAre(102, 201, 101));
  EXPECT_EQ(list.Count(), 3u);

  // The front-most equal entry goes, the one added last.
  EXPECT_TRUE(list.RemoveFirst(Record(1, 99)));
  EXPECT_THAT(Ids(list), ElementsAre(201, 101));
  EXPECT_FALSE(list.RemoveFirst(Record(7)));
  EXPECT_EQ(list.Count(), 2u);

  EXPECT_TRUE(list.RemoveFirst(Record(1)));
  EXPECT_TRUE(list.RemoveFirst(Record(2)));
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(list.RemoveFirst(Record(2)));
}

// Sequences of insertions (+) and removals (-) with the list they leave;
// after every step the count must agree with the entries.
struct Step {
  char op;           // '+' PushFront, '-' RemoveFirst
  std::int32_t id;   // MultiID
  std::int32_t user; // UserID, to tell duplicates apart
  bool found = true; // what RemoveFirst answers
};

struct Sequence {
  const char *name;
  std::vector<Step> steps;
  std::vector<std::int32_t> left; // MultiID * 100 + UserID, front first
};

const Sequence kSequences[] = {
    {"RemoveTheOldest",
     {{'+', 1, 1}, {'+', 2, 1}, {'+', 3, 1}, {'-', 1, 0}},
     {301, 201}},
    {"RemoveFromTheMiddle",
     {{'+', 1, 1}, {'+', 2, 1}, {'+', 3, 1}, {'-', 2, 0}},
     {301, 101}},
    {"DuplicatesGoNewestFirst",
     {{'+', 4, 1}, {'+', 4, 2}, {'+', 4, 3}, {'-', 4, 0}, {'-', 4, 0}},
     {401}},
    {"RemoveFromEmpty", {{'-', 1, 0, false}}, {}},
    {"RemoveTwiceThenRefill",
     {{'+', 1, 1}, {'-', 1, 0}, {'-', 1, 0, false}, {'+', 1, 2}},
     {102}},
};

TEST(ConnectedUserListTest, Sequences) {
  for (const Sequence &s : kSequences) {
    SCOPED_TRACE(s.name);
    ConnectedUserList list;
    for (const Step &step : s.steps) {
      if (step.op == '+') {
        EXPECT_TRUE(list.PushFront(Record(step.id, step.user)));
      } else {
        EXPECT_EQ(list.RemoveFirst(Record(step.id)), step.found);
      }
      EXPECT_EQ(list.Count(), static_cast<std::size_t>(
                                  std::distance(list.begin(), list.end())));
      EXPECT_EQ(list.Empty(), list.Count() == 0);
    }
    EXPECT_EQ(Ids(list), s.left);
  }
}

// Many ids, repeated ones among them, against a plain list searched from
// the front: every answer and, now and then, the whole list must agree,
// while the table grows past its first buckets and entries go from the
// front, the back and the middle.
TEST(ConnectedUserListTest, AgreesWithAListSearchedFromTheFront) {
  ConnectedUserList list;
  std::forward_list<TsBroadEnter> model;
  std::minstd_rand random(15);
  const std::int32_t kExtremes[] = {INT_MIN, -1, 0, INT_MAX};
  for (int step = 0; step < 20000; ++step) {
    const std::int32_t id =
        random() % 8 == 0 ? kExtremes[random() % std::size(kExtremes)]
                          : static_cast<std::int32_t>(random() % 400) - 100;
    // Mostly arrivals early on, mostly departures later, so the list both
    // grows long and empties again.
    const bool add = static_cast<int>(random() % 20000) >= step;
    if (add) {
      const TsBroadEnter r = Record(id, step);
      ASSERT_TRUE(list.PushFront(r));
      model.push_front(r);
    } else {
      bool found = false;
      for (auto before = model.before_begin(), it = model.begin();
           it != model.end(); before = it++) {
        if (it->MultiID == id) {
          model.erase_after(before);
          found = true;
          break;
        }
      }
      ASSERT_EQ(list.RemoveFirst(Record(id)), found) << "step " << step;
    }
    if (step % 97 == 0 || step == 19999) {
      ASSERT_EQ(list.Count(), static_cast<std::size_t>(
                                  std::distance(model.begin(), model.end())));
      ASSERT_TRUE(
          std::equal(list.begin(), list.end(), model.begin(), model.end(),
                     [](const TsBroadEnter &a, const TsBroadEnter &b) {
                       return a.MultiID == b.MultiID && a.UserID == b.UserID;
                     }))
          << "step " << step;
    }
  }
}

} // namespace
