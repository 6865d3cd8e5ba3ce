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

TEST(RecordUpdateTest, ATakenNameIsPassedOver) {
  files::TestFileSystem disk;
  disk.Put("rec", "5,\"y\"");
  disk.Put("rec.lock", "");
  disk.FailAt(Step::kCreate, 2, Error::kExists);
  RecordUpdate update(disk, "rec");
  update.Save("6,\"z\"");
  EXPECT_TRUE(update.Saved());
  EXPECT_EQ(disk.Contents("rec"), "6,\"z\"");
  EXPECT_THAT(disk.Names(), ElementsAre("rec", "rec.lock"));
}

} // namespace
