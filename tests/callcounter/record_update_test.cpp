// One locked update of a record, on its own: a missing record is made, and
// nothing is left open or behind whichever way it ends.
#include "callcounter/record_update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/support/test_file_system.h"

namespace {

using files::Error;
using files::Step;
using ::testing::AnyOf;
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

// What a killed writer left at the new file's name is removed when this
// user or the record's owner made it; anything else there is kept while
// the record is rewritten in place under the lock, and named.
TEST(RecordUpdateTest, ALeftoverInTheWayIsRemovedOnlyWhenItsOwnerMayLoseIt) {
  constexpr std::uint32_t kRecordOwner = 2000, kStranger = 3000;
  struct Case {
    const char *what;
    std::uint32_t leftover_owner;
    bool removed;
    const char *said;
  };
  const Case cases[] = {
      {"ours", files::TestFileSystem::kOurUser, true, ""},
      {"the record owner's", kRecordOwner, true, ""},
      {"a stranger's", kStranger, false,
       "rec.tmp: it belongs to another user; the record was written in place "
       "instead"},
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
      EXPECT_EQ(update.Problem(), c.said) << c.what;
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

// Every call an update makes, failed in turn on each board it meets: the
// update either puts the new record in place whole or keeps the old one and
// says why, and it leaves nothing open and no new file of its own behind.
TEST(RecordUpdateTest, EveryCallThatFailsIsSaidOrDoesNoHarm) {
  constexpr std::uint32_t kRecordOwner = 2000, kGroupWriter = 3000;
  const std::string kOld = "5,\"y\"", kNew = "6,\"z\"";
  struct Board {
    const char *what;
    std::function<void(files::TestFileSystem &)> make;
    bool in_place = false; // the record is rewritten where it is
  };
  const Board boards[] = {
      {"a record and its lock file",
       [&](files::TestFileSystem &disk) {
         disk.Put("rec", kOld);
         disk.Put("rec.lock", "");
       }},
      {"no record yet", [](files::TestFileSystem &) {}},
      {"a new file a killed writer left",
       [&](files::TestFileSystem &disk) {
         disk.Put("rec", kOld);
         disk.Put("rec.tmp", "4");
       }},
      // Trusted only once the directory is described.
      {"a lock file of another writer of the record's group",
       [&](files::TestFileSystem &disk) {
         disk.Put("rec", kOld);
         disk.SetOwner("rec", kRecordOwner);
         disk.SetMode("rec", 0664);
         disk.Put("rec.lock", "");
         disk.SetOwner("rec.lock", kGroupWriter);
       }},
      {"a directory that may not be written",
       [&](files::TestFileSystem &disk) {
         disk.Put("rec", kOld);
         disk.SetDirectoryReadOnly(true);
       },
       true},
  };
  for (const Board &board : boards) {
    files::TestFileSystem clean;
    board.make(clean);
    {
      RecordUpdate update(clean, "rec");
      update.Save(kNew);
      ASSERT_TRUE(update.Saved()) << board.what << ": " << update.Problem();
    }
    std::map<files::Step, int> calls;
    for (const files::Step step : clean.Steps()) {
      const int before = calls[step]++;
      const std::string what = std::string(board.what) + ", " +
                               files::StepName(step) + " " +
                               std::to_string(before + 1) + " failed";
      files::TestFileSystem disk;
      board.make(disk);
      const std::optional<std::string> was = disk.Contents("rec");
      const bool leftover = disk.Contents("rec.tmp").has_value();
      disk.FailAt(step, 1, Error::kFailed, before);
      {
        RecordUpdate update(disk, "rec");
        update.Save(kNew);
        if (update.Saved()) {
          EXPECT_EQ(disk.Contents("rec"), kNew) << what;
        } else if (board.in_place) {
          // Written over the old record: the new one may be there, unsaid
          // to be on the device.
          EXPECT_THAT(disk.Contents("rec"), AnyOf(was, kNew)) << what;
          EXPECT_NE(update.Problem(), "") << what;
        } else {
          EXPECT_EQ(disk.Contents("rec"), was) << what;
          EXPECT_NE(update.Problem(), "") << what;
        }
      }
      EXPECT_EQ(disk.OpenFiles(), 0u) << what;
      EXPECT_FALSE(disk.DirectoryOpen()) << what;
      if (!leftover) {
        EXPECT_FALSE(disk.Contents("rec.tmp")) << what;
      }
    }
  }
}

// A lock file another user made is trusted from a writer of the record's
// group only when the directory shows that not anyone may write there: a
// directory that cannot be described trusts no one.
TEST(RecordUpdateTest, ALockFileIsNotTrustedWhenTheDirectoryCannotBeDescribed) {
  files::TestFileSystem disk;
  disk.Put("rec", "5,\"y\"");
  disk.SetOwner("rec", 2000);
  disk.SetMode("rec", 0664);
  disk.Put("rec.lock", "");
  disk.SetOwner("rec.lock", 3000);
  disk.FailAt(Step::kDescribeDirectory);
  {
    RecordUpdate update(disk, "rec");
    update.Save("6,\"z\"");
    EXPECT_FALSE(update.Saved());
    EXPECT_EQ(update.Problem(),
              std::string("rec.lock: ") + files::ErrorText(Error::kOtherOwner));
  }
  EXPECT_EQ(disk.Contents("rec"), "5,\"y\"");
  EXPECT_EQ(disk.OpenFiles(), 0u);
}

} // namespace
