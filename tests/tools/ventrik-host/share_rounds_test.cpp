// The rounds of "check-share" over a file system that fails on request:
// a record that could not be read is a failed round, never a stale one.
#include "tools/ventrik-host/share_rounds.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/platform_file_system.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/scratch_directory.h"

namespace {

using files::Error;
using files::Step;
using ventrik_host::ShareCheck;

TEST(ShareRoundsTest, AFailedReadIsAFailedRoundNotAStaleRecord) {
  ScratchDirectory directory;
  files::FailingFileSystem disk(files::PlatformFileSystem());
  ventrik_host::ShareScratch scratch(disk, std::chrono::seconds(1));
  ASSERT_TRUE(scratch.Open(directory.Path() / "scratch", 1));
  ASSERT_TRUE(scratch.Mark("host"));
  // The first round finds no record; the fourth read fails.
  disk.FailAt(Step::kRead, 1, Error::kFailed, 3);
  ventrik_host::ShareReport report;
  const ventrik_host::RoundsSeen seen =
      ventrik_host::RunRounds(scratch, 10, 1, report);
  EXPECT_EQ(seen.saved, 4u);
  EXPECT_EQ(seen.older_than_own, 0u);
  EXPECT_TRUE(report.Failed(ShareCheck::kUpdates));
  EXPECT_FALSE(report.Failed(ShareCheck::kLatestRecord));
  scratch.Leave(false);
  EXPECT_FALSE(std::filesystem::exists(directory.Path() / "scratch"));
}

// Each round marks its holding of the lock; a mark already there is
// another holder inside at the same moment, and every such round counts.
TEST(ShareRoundsTest, AnotherHoldersMarkInsideTheLockIsAnOverlap) {
  ScratchDirectory directory;
  files::FailingFileSystem disk(files::PlatformFileSystem());
  ventrik_host::ShareScratch scratch(disk, std::chrono::seconds(1));
  ASSERT_TRUE(scratch.Open(directory.Path() / "scratch", 1));
  ASSERT_TRUE(scratch.Mark("host"));
  std::ofstream(directory.Path() / "scratch" / "inside").flush();
  ventrik_host::ShareReport report;
  const ventrik_host::RoundsSeen seen =
      ventrik_host::RunRounds(scratch, 5, 1, report);
  EXPECT_EQ(seen.saved, 5u);
  EXPECT_EQ(seen.overlaps, 5u);
  EXPECT_TRUE(report.Failed(ShareCheck::kLockBetweenHosts));
  EXPECT_TRUE(std::filesystem::exists(directory.Path() / "scratch" / "inside"))
      << "another holder's mark is not this host's to remove";
  scratch.Leave(false);
}

} // namespace
