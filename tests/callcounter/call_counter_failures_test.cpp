// The call counter over a file system that fails or loses power at each
// step: the old record stays whole, the caller still gets the window, and
// the slot's caption says why the count was not saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "callcounter/record_update.h"
#include "framework/entry_points.h"
#include "platform/files/file_system.h"
#include "tests/support/host_fixture.h"
#include "tests/support/test_file_system.h"

namespace {

using files::Error;
using files::Step;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::StartsWith;

const char *const kFile = "call_cnt.cfg";
const char *const kLock = "call_cnt.cfg.lock";
const std::string kOld = "41,\"Caller A\"";
const std::string kNew = "42,\"Ann B Lee\"";
const std::string kNotSaved = "Dorvane: call count not saved: ";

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
    disk_.Put(kLock, "");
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
  std::string Caption() const { return host().Caption(slot_); }

  files::TestFileSystem disk_;
  files::ScopedFileSystem scope_{disk_};
  LPSLOT slot_ = nullptr;
};

TEST_F(CallCounterFailuresTest, TheRecordIsDurableBeforeTheWindowIsShown) {
  std::optional<std::string> at_window;
  std::size_t open_at_window = 99;
  host().OnExecDialog([&](LPSLOT, const tarselw::Dialog &) {
    at_window = disk_.AfterPowerLoss(kFile, false);
    open_at_window = disk_.OpenFiles() + disk_.DirectoryOpen();
  });
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_EQ(at_window, kNew);
  EXPECT_EQ(open_at_window, 0u) << "the lock is let go before the window";
  EXPECT_EQ(Caption(), "Dorvane");
  EXPECT_THAT(disk_.Steps(),
              ElementsAre(Step::kFind, Step::kOpenOrCreate, Step::kLock,
                          Step::kSameFile, Step::kOpen,
                          // The lock file, 0644, gets the record's writers'
                          // permissions (0600) once.
                          Step::kSetMode, Step::kLock, Step::kRead,
                          Step::kCreate, Step::kWrite, Step::kSync,
                          Step::kClose,
                          // Right before the rename, the lock file and
                          // the record are still the files this call
                          // holds, and right after it the lock file.
                          Step::kSameFile, Step::kSameFile, Step::kClose,
                          Step::kReplace, Step::kSameFile, Step::kClose,
                          Step::kSyncDirectory))
      << "the lock is let go after the rename, before the directory sync";
  EXPECT_THAT(disk_.Names(), ElementsAre(kFile, kLock));
  EXPECT_EQ(disk_.Contents(kLock), "") << "the lock file is never written";
}

// A step that fails, what the window shows, and what the caption says.
struct FailureCase {
  const char *what;
  Step step;
  int times;
  Error error;
  std::vector<std::string> shown;
  const char *said;
};

TEST_F(CallCounterFailuresTest, EveryFailureKeepsTheOldRecordAndIsSaid) {
  const std::vector<std::string> counted = {"42", "Caller A"};
  // A record that is there but could not be read shows no count: the
  // board is not new.
  const std::vector<std::string> unknown = {"", "No Caller"};
  const FailureCase cases[] = {
      {"an untrusted link on the way", Step::kFind, 1, Error::kUntrustedLink,
       unknown, "call_cnt.cfg: it is a link that is not trusted"},
      {"a lock file that is a directory", Step::kOpenOrCreate, 1,
       Error::kNotRegular, counted,
       "call_cnt.cfg.lock: it is not a regular file"},
      {"a lock file that may not be written", Step::kOpenOrCreate, 1,
       Error::kNoAccess, counted, "call_cnt.cfg.lock: permission denied"},
      {"a lock held too long", Step::kLock, 1, Error::kBusy, counted,
       "call_cnt.cfg.lock: another caller held the lock too long"},
      {"a record that is a device", Step::kOpen, 1, Error::kNotRegular, unknown,
       "call_cnt.cfg: it is not a regular file"},
      {"a record that may not be read", Step::kOpen, 1, Error::kNoAccess,
       unknown, "call_cnt.cfg: permission denied"},
      {"a read that fails", Step::kRead, 2, Error::kFailed, unknown,
       "call_cnt.cfg: an input/output error"},
      {"a full disk at the new file", Step::kCreate, 1, Error::kNoSpace,
       counted, "call_cnt.cfg: the disk is full"},
      {"a full disk at the write", Step::kWrite, 1, Error::kNoSpace, counted,
       "call_cnt.cfg: the disk is full"},
      {"a full disk at the sync", Step::kSync, 1, Error::kNoSpace, counted,
       "call_cnt.cfg: the disk is full"},
      {"a read-only file system", Step::kCreate, 1, Error::kReadOnly, counted,
       "call_cnt.cfg: it is read-only"},
      {"a failed close", Step::kClose, 1, Error::kFailed, counted,
       "call_cnt.cfg: an input/output error"},
      {"a failed replace", Step::kReplace, 1, Error::kFailed, counted,
       "call_cnt.cfg: an input/output error"},
  };
  for (const auto &c : cases) {
    files::TestFileSystem disk;
    files::ScopedFileSystem scope(disk);
    disk.Put(kFile, kOld);
    disk.Put(kLock, "");
    disk.FailAt(c.step, c.times, c.error);
    EXPECT_EQ(PLUGPROCESS(slot_), 0);
    EXPECT_EQ(Shown(), c.shown) << c.what;
    EXPECT_EQ(Caption(), kNotSaved + c.said) << c.what;
    EXPECT_EQ(disk.Contents(kFile), kOld) << c.what;
    EXPECT_THAT(disk.Names(), ElementsAre(kFile, kLock)) << c.what;
    EXPECT_EQ(disk.OpenFiles(), 0u) << c.what;
    EXPECT_FALSE(disk.DirectoryOpen()) << c.what;
  }
  // The next clean call puts the plain caption back.
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_EQ(Caption(), "Dorvane");
}

// A stale handle (a network share whose server forgot the file under it)
// at any step of reaching the record is retried by looking the names up
// again, within the wait; where it stays, no count is shown, for the
// record is there, and nothing is saved.
TEST_F(CallCounterFailuresTest, AStaleHandleIsRetriedWithinTheWait) {
  const std::chrono::milliseconds saved_wait = RecordLockWait();
  RecordLockWait() = std::chrono::milliseconds(100);
  const std::vector<std::string> counted = {"42", "Caller A"};
  const std::vector<std::string> unknown = {"", "No Caller"};
  const std::string stale = "call_cnt.cfg: a stale handle on a network share "
                            "(the server no longer knows the file)";
  struct Case {
    Step step;
    int times;
    std::vector<std::string> shown;
    std::string caption;
  };
  const Case cases[] = {
      {Step::kFind, 3, counted, "Dorvane"},
      {Step::kOpenOrCreate, 3, counted, "Dorvane"},
      {Step::kOpen, 3, counted, "Dorvane"},
      {Step::kRead, 3, counted, "Dorvane"},
      {Step::kLock, 3, counted, "Dorvane"},
      {Step::kOpen, 1'000'000, unknown, kNotSaved + stale},
      {Step::kRead, 1'000'000, unknown, kNotSaved + stale},
  };
  for (const Case &c : cases) {
    files::TestFileSystem disk;
    files::ScopedFileSystem scope(disk);
    disk.Put(kFile, kOld);
    disk.Put(kLock, "");
    disk.FailAt(c.step, c.times, Error::kStale);
    EXPECT_EQ(PLUGPROCESS(slot_), 0);
    const std::string what =
        std::string(files::StepName(c.step)) + " x" + std::to_string(c.times);
    EXPECT_EQ(Shown(), c.shown) << what;
    EXPECT_EQ(Caption(), c.caption) << what;
    EXPECT_EQ(disk.Contents(kFile), c.shown == counted ? kNew : kOld) << what;
    EXPECT_EQ(disk.OpenFiles(), 0u) << what;
    EXPECT_FALSE(disk.DirectoryOpen()) << what;
  }
  RecordLockWait() = saved_wait;
}

TEST_F(CallCounterFailuresTest, AReadOnlyRecordIsCountedButLeftAlone) {
  disk_.SetReadOnly(kFile);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_THAT(Shown(), ElementsAre("42", "Caller A"));
  EXPECT_EQ(Caption(), kNotSaved + "call_cnt.cfg: it is read-only");
  EXPECT_EQ(disk_.Contents(kFile), kOld);
}

TEST_F(CallCounterFailuresTest, ADamagedRecordCountsFromWhatWasReadAndStays) {
  const std::string damaged = "41,\"" + std::string(100'000, 'n');
  disk_.Put(kFile, damaged);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "42");
  EXPECT_EQ(shown[1], std::string(65536 - 4, 'n'));
  EXPECT_THAT(Caption(), StartsWith(kNotSaved + "call_cnt.cfg: its first line "
                                                "is longer than 65536 bytes"));
  EXPECT_EQ(disk_.Contents(kFile), damaged);
}

// A board directory that may not be written while the record may: the
// record is rewritten in place, under a lock on the record itself when
// there is no lock file either.
TEST_F(CallCounterFailuresTest,
       AReadOnlyDirectoryGetsTheRecordRewrittenInPlace) {
  for (const bool lock_file : {true, false}) {
    files::TestFileSystem disk;
    files::ScopedFileSystem scope(disk);
    disk.Put(kFile, kOld + "\nmore lines");
    if (lock_file) {
      disk.Put(kLock, "");
    }
    disk.SetDirectoryReadOnly(true);
    EXPECT_EQ(PLUGPROCESS(slot_), 0);
    EXPECT_THAT(Shown(), ElementsAre("42", "Caller A"));
    EXPECT_EQ(Caption(), "Dorvane") << lock_file;
    EXPECT_EQ(disk.Contents(kFile), kNew) << lock_file;
    EXPECT_EQ(disk.AfterPowerLoss(kFile, false), kNew) << "flushed";
    EXPECT_EQ(disk.Names().size(), lock_file ? 2u : 1u);
    EXPECT_GE(std::count(disk.Steps().begin(), disk.Steps().end(), Step::kLock),
              1);
  }
  // With no record, there is nothing to rewrite.
  files::TestFileSystem disk;
  files::ScopedFileSystem scope(disk);
  disk.SetDirectoryReadOnly(true);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_THAT(Shown(), ElementsAre("1", "No Caller"));
  EXPECT_EQ(Caption(), kNotSaved + "the board directory: it is read-only");
  EXPECT_TRUE(disk.Names().empty());
}

// Replacing splits a record that has other hard links: it is saved, and
// the caption says that the other names keep the old count.
TEST_F(CallCounterFailuresTest, AHardLinkedRecordIsReplacedAndTheSplitSaid) {
  disk_.HardLink(kFile, "other-board.cfg");
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_EQ(disk_.Contents(kFile), kNew);
  EXPECT_EQ(disk_.Contents("other-board.cfg"), kOld);
  EXPECT_EQ(Caption(), "Dorvane: call count saved, but call_cnt.cfg had 1 "
                       "other hard link(s), which keep the old count; share "
                       "a record through a symbolic link instead");
}

// A record behind a trusted link is locked and replaced where the link
// leads; one behind a link that is not trusted is neither read nor written.
TEST_F(CallCounterFailuresTest, ALinkedRecordIsLockedAndReplacedWhereItLeads) {
  files::TestFileSystem disk;
  files::ScopedFileSystem scope(disk);
  disk.Put("shared.cfg", kOld);
  disk.SymbolicLink(kFile, "shared.cfg");
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_THAT(Shown(), ElementsAre("42", "Caller A"));
  EXPECT_EQ(disk.Contents("shared.cfg"), kNew);
  EXPECT_TRUE(disk.Contents("shared.cfg.lock"));
  EXPECT_EQ(Caption(), "Dorvane");

  disk.FailAt(Step::kFollowLink, 1, Error::kUntrustedLink);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_THAT(Shown(), ElementsAre("", "No Caller"));
  EXPECT_EQ(disk.Contents("shared.cfg"), kNew);
  EXPECT_EQ(Caption(),
            kNotSaved + "call_cnt.cfg: it is a link that is not trusted");
}

TEST_F(CallCounterFailuresTest, WhatAKilledWriterLeftIsRemovedByTheNextHolder) {
  // The one new file a killed writer leaves, beside files the module does
  // not make (the names earlier versions used among them) and a lock file
  // whose contents mean nothing.
  disk_.Put("call_cnt.cfg.tmp", "4");
  disk_.Put(kLock, "call_cnt.cfg.tmp-host-7-0\n");
  disk_.Put("call_cnt.cfg.tmp-host-7-0", "5");
  disk_.Put("call_cnt.cfg.tmpfile", "");
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_EQ(disk_.Contents(kFile), kNew);
  EXPECT_THAT(disk_.Names(),
              ElementsAre(kFile, kLock, "call_cnt.cfg.tmp-host-7-0",
                          "call_cnt.cfg.tmpfile"));
  EXPECT_EQ(disk_.Contents(kLock), "call_cnt.cfg.tmp-host-7-0\n");
  EXPECT_EQ(Caption(), "Dorvane");
}

TEST_F(CallCounterFailuresTest, APowerLossAtAnyStepLeavesAWholeRecord) {
  for (int steps = 0; steps <= 20; ++steps) {
    for (const bool names_kept : {false, true}) {
      files::TestFileSystem disk;
      files::ScopedFileSystem scope(disk);
      disk.Put(kFile, kOld);
      disk.Put(kLock, "");
      disk.StopAfter(steps);
      EXPECT_EQ(PLUGPROCESS(slot_), 0);
      EXPECT_EQ(Shown().size(), 2u) << "after " << steps << " steps";
      EXPECT_THAT(disk.AfterPowerLoss(kFile, names_kept), AnyOf(kOld, kNew))
          << "after " << steps << " steps";
    }
  }
}

} // namespace
