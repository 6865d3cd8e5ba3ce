// Rewriting a file whole, against a file system that fails or stops at
// every step.
#include "callcounter/durable_replace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/test_file_system.h"

namespace {

using files::Step;
using ::testing::ElementsAre;

const std::string kOld = "41,\"Caller A\"";
const std::string kNew = "42,\"First Middle Last\"";

TEST(DurableReplaceTest, WritesSyncsReplacesAndSyncsTheDirectory) {
  files::TestFileSystem disk;
  disk.Put("rec", kOld);
  EXPECT_TRUE(ReplaceWholeFile(disk, "rec", kNew));
  EXPECT_EQ(disk.Contents("rec"), kNew);
  EXPECT_THAT(disk.Names(), ElementsAre("rec"));
  // The order is the guarantee: the new bytes are synced before the replace, so the name can't
  // lead to unwritten data, and the directory sync comes last to make the new name itself durable.
  EXPECT_THAT(disk.Steps(),
              ElementsAre(Step::kCreate, Step::kWrite, Step::kSync,
                          Step::kClose, Step::kReplace, Step::kSyncDirectory));
  // With false, directory changes nobody synced are lost, so this passes only if the directory
  // sync took effect.
  EXPECT_EQ(disk.AfterPowerLoss("rec", false), kNew);
}

TEST(DurableReplaceTest, CreatesAMissingFile) {
  files::TestFileSystem disk;
  EXPECT_TRUE(ReplaceWholeFile(disk, "rec", kNew));
  EXPECT_EQ(disk.AfterPowerLoss("rec", false), kNew);
}

TEST(DurableReplaceTest, AFailedStepLeavesTheOldFileAndNoLitter) {
  // The directory sync is left out because by then the new file is already in place; the next test
  // covers it.
  for (const Step step : {Step::kCreate, Step::kWrite, Step::kSync,
                          Step::kClose, Step::kReplace}) {
    files::TestFileSystem disk;
    disk.Put("rec", kOld);
    disk.FailAt(step);
    EXPECT_FALSE(ReplaceWholeFile(disk, "rec", kNew)) << StepName(step);
    EXPECT_EQ(disk.Contents("rec"), kOld) << StepName(step);
    EXPECT_THAT(disk.Names(), ElementsAre("rec")) << StepName(step);
    EXPECT_EQ(disk.OpenFiles(), 0u) << StepName(step);
  }
}

TEST(DurableReplaceTest, AFailedDirectorySyncIsReportedAfterTheReplacement) {
  files::TestFileSystem disk;
  disk.Put("rec", kOld);
  disk.FailAt(Step::kSyncDirectory);
  // A false result therefore doesn't prove that the old contents are still there.
  EXPECT_FALSE(ReplaceWholeFile(disk, "rec", kNew));
  EXPECT_EQ(disk.Contents("rec"), kNew);
}

// A power loss after any number of steps, whether or not the file system
// wrote out directory changes nobody synced: the file is old or new, whole.
TEST(DurableReplaceTest, APowerLossAtAnyMomentLeavesAWholeFile) {
  // A full run takes six steps, so 0 stops before the create and 6 lets everything finish.
  for (int steps = 0; steps <= 6; ++steps) {
    for (const bool names_kept : {false, true}) {
      files::TestFileSystem disk;
      disk.Put("rec", kOld);
      disk.StopAfter(steps);
      const bool done = ReplaceWholeFile(disk, "rec", kNew);
      const auto found = disk.AfterPowerLoss("rec", names_kept);
      EXPECT_THAT(found, ::testing::AnyOf(kOld, kNew))
          << "after " << steps << " steps";
      // Success promises the new contents even when unsynced names are lost. Stopped after 5
      // steps, the replace is done but not synced, so either text may be found.
      if (done) {
        EXPECT_EQ(found, kNew) << "after " << steps << " steps";
      }
    }
  }
}

} // namespace
