// One locked update of a record, on its own: a missing record is made, and
// nothing is left open or behind whichever way it ends.
#include "callcounter/record_update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/test_file_system.h"

namespace {

using files::Error;
using files::Step;
using ::testing::ElementsAre;

TEST(RecordUpdateTest, AMissingRecordIsMadeAndTheLockFileStays) {
  files::TestFileSystem disk;
  {
    RecordUpdate update(disk, "rec");
    EXPECT_FALSE(update.Line());
    update.Save("1,\"x\"");
    EXPECT_TRUE(update.Saved());
    EXPECT_EQ(update.Problem(), "");
  }
  EXPECT_EQ(disk.AfterPowerLoss("rec", false), "1,\"x\"");
  EXPECT_THAT(disk.Names(), ElementsAre("rec", "rec.lock"));
  EXPECT_EQ(disk.OpenFiles(), 0u);
}

TEST(RecordUpdateTest, AnUpdateNeverSavedLetsGoOfEverything) {
  files::TestFileSystem disk;
  disk.Put("rec", "5,\"y\"");
  {
    RecordUpdate update(disk, "rec");
    EXPECT_EQ(update.Line(), "5,\"y\"");
    EXPECT_EQ(disk.OpenFiles(), 2u) << "the lock file and the record";
  }
  EXPECT_EQ(disk.OpenFiles(), 0u);
  EXPECT_FALSE(disk.DirectoryOpen());
  EXPECT_EQ(disk.Contents("rec"), "5,\"y\"");
}

// The new file's name is taken only by what a killed writer left: it is
// removed when this user or the record's owner made it, and otherwise kept
// while the record is rewritten in place under the lock.
TEST(RecordUpdateTest, ALeftoverInTheWayIsRemovedOnlyWhenItsOwnerMayLoseIt) {
  constexpr std::uint32_t kRecordOwner = 2000, kStranger = 3000;
  struct Case {
    const char *what;
    std::uint32_t leftover_owner;
    bool removed;
  };
  const Case cases[] = {
      {"ours", files::TestFileSystem::kOurUser, true},
      {"the record owner's", kRecordOwner, true},
      {"a stranger's", kStranger, false},
  };
  for (const Case &c : cases) {
    files::TestFileSystem disk;
    disk.Put("rec", "5,\"y\"");
    disk.SetOwner("rec", kRecordOwner);
    disk.Put("rec.tmp", "4,\"x\"");
    disk.SetOwner("rec.tmp", c.leftover_owner);
    {
      RecordUpdate update(disk, "rec");
      update.Save("6,\"z\"");
      EXPECT_TRUE(update.Saved()) << c.what;
      EXPECT_EQ(update.Problem(), "") << c.what;
    }
    EXPECT_EQ(disk.Contents("rec"), "6,\"z\"") << c.what;
    if (c.removed) {
      EXPECT_THAT(disk.Names(), ElementsAre("rec", "rec.lock")) << c.what;
    } else {
      EXPECT_EQ(disk.Contents("rec.tmp"), "4,\"x\"") << c.what;
    }
    EXPECT_EQ(disk.OpenFiles(), 0u) << c.what;
  }
}

// A record another program holds open so that it may not be replaced
// (as on Windows) is tried again within the wait, then written in place
// under the lock.
TEST(RecordUpdateTest, ARecordHeldOpenElsewhereIsTriedAgainThenWrittenInPlace) {
  const std::chrono::milliseconds saved_wait = RecordLockWait();
  RecordLockWait() = std::chrono::milliseconds(100);
  for (const int refusals : {2, 1'000'000}) {
    files::TestFileSystem disk;
    disk.Put("rec", "5,\"y\"");
    disk.FailAt(Step::kReplace, refusals, Error::kInUse);
    {
      RecordUpdate update(disk, "rec");
      update.Save("6,\"z\"");
      EXPECT_TRUE(update.Saved()) << refusals;
      EXPECT_EQ(update.Problem(), "") << refusals;
    }
    EXPECT_EQ(disk.Contents("rec"), "6,\"z\"") << refusals;
    EXPECT_THAT(disk.Names(), ElementsAre("rec", "rec.lock")) << refusals;
    EXPECT_EQ(disk.OpenFiles(), 0u) << refusals;
  }
  RecordLockWait() = saved_wait;
}

} // namespace
