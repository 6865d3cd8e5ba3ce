// The call counter over a file system that fails or loses power at each
// step: the old record stays whole and the caller still gets the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/entry_points.h"
#include "platform/files/file_system.h"
#include "tests/support/host_fixture.h"
#include "tests/support/test_file_system.h"

namespace {

using files::Step;
using ::testing::AnyOf;
using ::testing::ElementsAre;

const char *const kFile = "call_cnt.cfg";
const std::string kOld = "41,\"Caller A\"";
const std::string kNew = "42,\"Ann B Lee\"";

class CallCounterFailuresTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    slot_ = host().OpenSlot(1);
    auto &user = host().User(slot_);
    user.First = "Ann";
    user.Middle = "B";
    user.Last = "Lee";
    char title[PLUG_TITLE_BUFFER_SIZE];
    PLUGTYPE(slot_, title);
    disk_.Put(kFile, kOld);
  }
  void TearDown() override {
    PLUGDESTROY(slot_);
    HostTest::TearDown();
  }

  // The count and the last caller the window showed; empty when none was
  // shown.
  std::vector<std::string> Shown() const {
    const tarselw::Dialog *d = host().LastDialog(slot_);
    if (d == nullptr || d->items.size() != 9) {
      return {};
    }
    return {d->items[7].text, d->items[8].text};
  }

  files::TestFileSystem disk_;
  files::ScopedFileSystem scope_{disk_};
  LPSLOT slot_ = nullptr;
};

TEST_F(CallCounterFailuresTest, TheRecordIsDurableBeforeTheWindowIsShown) {
  std::optional<std::string> at_window;
  host().OnExecDialog([&](LPSLOT, const tarselw::Dialog &) {
    at_window = disk_.AfterPowerLoss(kFile, false);
  });
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_EQ(at_window, kNew);
  EXPECT_THAT(disk_.Steps(),
              ElementsAre(Step::kOpenForReading, Step::kRead, Step::kRead,
                          Step::kClose, Step::kCreate, Step::kWrite,
                          Step::kSync, Step::kClose, Step::kReplace,
                          Step::kSyncDirectory));
}

TEST_F(CallCounterFailuresTest, AFailedWriteStepKeepsTheOldRecord) {
  for (const Step step :
       {Step::kCreate, Step::kWrite, Step::kSync, Step::kReplace}) {
    disk_.Put(kFile, kOld);
    disk_.FailAt(step);
    EXPECT_EQ(PLUGPROCESS(slot_), 0);
    EXPECT_THAT(Shown(), ElementsAre("42", "Caller A")) << StepName(step);
    EXPECT_EQ(disk_.Contents(kFile), kOld) << StepName(step);
    EXPECT_THAT(disk_.Names(), ElementsAre(kFile)) << StepName(step);
  }
}

TEST_F(CallCounterFailuresTest, AFailedCloseOfTheNewFileKeepsTheOldRecord) {
  // The first close is the record's after reading it.
  disk_.FailAt(Step::kClose, 2);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_THAT(Shown(), ElementsAre("42", "Caller A"));
  EXPECT_EQ(disk_.Contents(kFile), kOld);
  EXPECT_THAT(disk_.Names(), ElementsAre(kFile));
}

// The window counts it as no record, but the record on disk is kept: a
// passing read error must not start the board's count over.
TEST_F(CallCounterFailuresTest, ARecordThatOpensButDoesNotReadIsKept) {
  disk_.FailAt(Step::kRead);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_THAT(Shown(), ElementsAre("1", "No Caller"));
  EXPECT_EQ(disk_.Contents(kFile), kOld);
  EXPECT_THAT(disk_.Names(), ElementsAre(kFile));
}

TEST_F(CallCounterFailuresTest, ARecordThatDoesNotOpenIsWrittenAnew) {
  disk_.FailAt(Step::kOpenForReading);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_THAT(Shown(), ElementsAre("1", "No Caller"));
  EXPECT_EQ(disk_.Contents(kFile), "1,\"Ann B Lee\"");
}

TEST_F(CallCounterFailuresTest, APowerLossAtAnyStepLeavesAWholeRecord) {
  for (int steps = 0; steps <= 10; ++steps) {
    for (const bool names_kept : {false, true}) {
      files::TestFileSystem disk;
      files::ScopedFileSystem scope(disk);
      disk.Put(kFile, kOld);
      disk.StopAfter(steps);
      EXPECT_EQ(PLUGPROCESS(slot_), 0);
      EXPECT_EQ(Shown().size(), 2u) << "after " << steps << " steps";
      EXPECT_THAT(disk.AfterPowerLoss(kFile, names_kept), AnyOf(kOld, kNew))
          << "after " << steps << " steps";
    }
  }
}

} // namespace
