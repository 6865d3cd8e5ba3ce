// Broadcasts when copies cannot be allocated: the record is left out, the
// rest of the message still goes in, and the list and its count agree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/framework/failing_allocator.h"
#include "tests/framework/test_plugins.h"
#include "tests/support/broadcast_builder.h"
#include "tests/support/host_fixture.h"

namespace {

using ::testing::ElementsAre;
using namespace test_broadcast;

class BroadcastAllocationTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    object_ = std::make_unique<MinimalPlugin>(host().OpenSlot(1));
  }

  std::uint16_t Send(const Message &m, std::uint64_t fail_mask) {
    auto buffer = ExactCopy(m);
    FailAllocations failing(fail_mask);
    return object_->Broadcast(buffer.get(),
                              static_cast<std::uint16_t>(m.size()));
  }

  std::vector<std::int32_t> Ids() const {
    std::vector<std::int32_t> out;
    for (const TsBroadEnter &r : object_->ConnectList) {
      out.push_back(r.MultiID);
    }
    EXPECT_EQ(object_->ConnectList.Count(), out.size());
    return out;
  }

  std::unique_ptr<MinimalPlugin> object_;
};

TEST_F(BroadcastAllocationTest, AllHereSkipsTheRecordsThatCannotBeCopied) {
  const Message m = AllHere(
      {Rec(1, 1, 2), Rec(2, 2, 2), Rec(3, 3, 2), Rec(4, 4, 2), Rec(5, 5, 2)});
  EXPECT_EQ(Send(m, 0b01010), 1); // the copies of records 2 and 4
  EXPECT_EQ(FailAllocations::Attempts(), 5u);
  EXPECT_THAT(Ids(), ElementsAre(5, 3, 1));
}

TEST_F(BroadcastAllocationTest, NothingCopiedLeavesTheListAsItWas) {
  Send(Enter(Rec(9, 9, 2)), 0);
  EXPECT_EQ(Send(AllHere({Rec(1, 1, 2), Rec(2, 2, 2)}), FailAllocations::kAll),
            1);
  EXPECT_EQ(Send(Enter(Rec(3, 3, 2)), FailAllocations::kAll), 1);
  EXPECT_THAT(Ids(), ElementsAre(9));

  // Memory back: the next messages go in as usual.
  Send(Enter(Rec(3, 3, 2)), 0);
  Send(Leave(Rec(9, 9, 2)), 0);
  EXPECT_THAT(Ids(), ElementsAre(3));
}

} // namespace
