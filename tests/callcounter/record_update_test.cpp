// One locked update of a record, on its own: a missing record is made, and
// nothing is left open or behind whichever way it ends.
#include "callcounter/record_update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/files/file_system_wrapper.h"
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

namespace detail {

// Hands every call on, and runs a meddling peer's act once, right before
// the `nth` call of one step reaches the disk.
class Meddled final : public files::FileSystemWrapper {
public:
  Meddled(files::FileSystem &target, Step step, int nth,
          std::function<void()> act)
      : FileSystemWrapper(target), step_(step), left_(nth),
        act_(std::move(act)) {}

  Error Open(const files::Place &place, const std::string &name,
             files::OpenFile &opened) noexcept override {
    Before(Step::kOpen);
    return FileSystemWrapper::Open(place, name, opened);
  }
  Error CreateExclusive(const files::Place &place, const std::string &name,
                        unsigned mode, files::Handle &file) noexcept override {
    Before(Step::kCreate);
    return FileSystemWrapper::CreateExclusive(place, name, mode, file);
  }
  Error WriteAt(files::Handle file, std::uint64_t offset, const char *data,
                std::size_t size) noexcept override {
    Before(Step::kWriteAt);
    return FileSystemWrapper::WriteAt(file, offset, data, size);
  }
  Error Replace(const files::Place &place,
                const std::string &from) noexcept override {
    Before(Step::kReplace);
    return FileSystemWrapper::Replace(place, from);
  }

private:
  void Before(Step step) {
    if (step == step_ && --left_ == 0) {
      act_();
    }
  }
  Step step_;
  int left_;
  std::function<void()> act_;
};

} // namespace detail

// A peer that renames the lock file away and makes a new one (one the
// rule for lock files trusts) lets another caller in beside a holder; a
// record replaced under the lock means one got in.  Checked right before
// the record is saved and right after: not saved, or saved but said.
TEST(RecordUpdateTest, ALockFileReplacedWhileHeldIsNeverSuccess) {
  const std::string kOld = "5,\"y\"", kNew = "6,\"z\"", kTheirs = "6,\"w\"";
  const std::string before_saving =
      "rec.lock: it was replaced while this call held it, so another caller "
      "may be counting from the same record";
  const std::string after_saving =
      "rec.lock: it was replaced while this call held it, so another caller "
      "may have counted from the same record and a count may be lost";
  struct Case {
    const char *what;
    bool record = true, in_place = false, in_the_way = false;
    Step step;
    int nth;
    bool swap_lock; // else the record is replaced
    bool saved;
    const std::string *problem;
  };
  const std::string replaced =
      "rec: another caller saved it while this call held the lock";
  const Case cases[] = {
      {"the lock file, before the new file", true, false, false, Step::kCreate,
       1, true, false, &before_saving},
      {"the record, before the new file", true, false, false, Step::kCreate, 1,
       false, false, &replaced},
      {"the lock file, at the rename", true, false, false, Step::kReplace, 1,
       true, true, &after_saving},
      {"in place, the lock file before the write", true, true, false,
       Step::kOpen, 2, true, false, &before_saving},
      {"in place, the record before the write", true, true, false, Step::kOpen,
       2, false, false, &replaced},
      {"in place, the lock file at the write", true, true, false,
       Step::kWriteAt, 1, true, true, &after_saving},
      {"a new record, the lock file before it is made", false, false, true,
       Step::kCreate, 1, true, false, &before_saving},
  };
  for (const Case &c : cases) {
    files::TestFileSystem disk;
    if (c.record) {
      disk.Put("rec", kOld);
    }
    disk.Put("rec.lock", "");
    if (c.in_the_way) {
      disk.Put("rec.tmp", "");
      disk.SetOwner("rec.tmp", 3000);
    }
    disk.SetDirectoryReadOnly(c.in_place);
    detail::Meddled meddled(disk, c.step, c.nth, [&] {
      if (c.swap_lock) {
        disk.Put("rec.lock", "");
      } else {
        disk.Put("rec", kTheirs);
      }
    });
    {
      RecordUpdate update(meddled, "rec");
      update.Save(kNew);
      EXPECT_EQ(update.Saved(), c.saved) << c.what;
      EXPECT_EQ(update.Problem(), *c.problem) << c.what;
    }
    const std::string kept = c.swap_lock ? kOld : kTheirs;
    EXPECT_EQ(disk.Contents("rec"), c.saved ? std::optional<std::string>(kNew)
                                    : c.record || !c.swap_lock
                                        ? std::optional<std::string>(kept)
                                        : std::nullopt)
        << c.what;
    EXPECT_EQ(disk.Contents("rec.tmp"),
              c.in_the_way ? std::optional<std::string>("") : std::nullopt)
        << c.what;
    EXPECT_EQ(disk.OpenFiles(), 0u) << c.what;
  }
}
