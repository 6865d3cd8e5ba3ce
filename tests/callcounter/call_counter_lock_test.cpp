// The call counter against a peer that holds the record's lock: on the
// platform's own files, with the lock's wait made short.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "callcounter/record_update.h"
#include "framework/entry_points.h"
#include "tests/support/board_directory.h"
#include "tests/support/host_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char *const kFile = "call_cnt.cfg";
const char *const kLock = "call_cnt.cfg.lock";
const std::string kOld = "41,\"Caller A\"";

// Takes the lock as a peer does: an open-file-description lock on the
// lock file, held until the file is closed or its process dies.
int HoldLock() {
  const int fd = ::open(kLock, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  struct flock region {};
  region.l_type = F_WRLCK;
  region.l_whence = SEEK_SET;
  if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &region) != 0) {
    ADD_FAILURE() << "cannot hold the lock";
  }
  return fd;
}

class CallCounterLockTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    slot_ = host().OpenSlot(2);
    host().User(slot_).First = "Ann";
    host().User(slot_).Middle = "B";
    host().User(slot_).Last = "Lee";
    char title[PLUG_TITLE_BUFFER_SIZE];
    PLUGTYPE(slot_, title);
    BoardDirectory::Write(kFile, kOld);
    saved_wait_ = RecordLockWait();
    RecordLockWait() = 300ms;
  }
  void TearDown() override {
    RecordLockWait() = saved_wait_;
    PLUGDESTROY(slot_);
    HostTest::TearDown();
  }
  std::string Shown() const {
    const tarselw::Dialog *d = host().LastDialog(slot_);
    return d != nullptr && d->items.size() == 9 ? d->items[7].text : "";
  }

  BoardDirectory board_;
  LPSLOT slot_ = nullptr;
  std::chrono::milliseconds saved_wait_{};
};

TEST_F(CallCounterLockTest, AHolderThatNeverLetsGoCostsTheWaitAndNoMore) {
  const int held = HoldLock();
  const auto start = Clock::now();
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  const auto took = Clock::now() - start;
  EXPECT_GE(took, 300ms);
  EXPECT_EQ(Shown(), "42") << "the window, from the record as it stands";
  EXPECT_EQ(BoardDirectory::Read(kFile), kOld);
  EXPECT_EQ(host().Caption(slot_),
            "Dorvane: call count not saved: call_cnt.cfg.lock: another "
            "caller held the lock too long");
  ::close(held);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_EQ(BoardDirectory::Read(kFile), "42,\"Ann B Lee\"");
  EXPECT_EQ(host().Caption(slot_), "Dorvane");
}

// A peer in another process that holds the lock, told when it has it.
pid_t StartHolder(int hold_ms) {
  int ready[2];
  if (::pipe(ready) != 0) {
    return -1;
  }
  const pid_t holder = ::fork();
  if (holder == 0) {
    HoldLock();
    const char byte = 1;
    (void)::write(ready[1], &byte, 1);
    if (hold_ms < 0) {
      for (;;) {
        ::pause();
      }
    }
    ::usleep(static_cast<useconds_t>(hold_ms) * 1000);
    ::_exit(0);
  }
  char byte = 0;
  if (holder < 0 || ::read(ready[0], &byte, 1) != 1) {
    ADD_FAILURE() << "the holder did not start";
  }
  ::close(ready[0]);
  ::close(ready[1]);
  return holder;
}

// The wait is longer than any test runs: a call that waited it out
// instead of taking the lock when it comes free would hang, not pass.
TEST_F(CallCounterLockTest, AHolderThatLetsGoWithinTheWaitIsWaitedFor) {
  RecordLockWait() = 24h;
  const pid_t holder = StartHolder(200);
  const auto start = Clock::now();
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  const auto took = Clock::now() - start;
  ::waitpid(holder, nullptr, 0);
  EXPECT_GE(took, 100ms);
  EXPECT_EQ(BoardDirectory::Read(kFile), "42,\"Ann B Lee\"");
  EXPECT_EQ(host().Caption(slot_), "Dorvane");
}

// One stuck holder costs a process one whole wait, not one per call: once
// a wait ran out, later calls wait only briefly (a call that waited its
// whole bound, here longer than any test, would hang) until one gets the
// lock, and from then on the whole wait is back.
TEST_F(CallCounterLockTest,
       AfterAWaitRanOutLaterCallsWaitBrieflyUntilOneGetsIt) {
  const int held = HoldLock();
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  RecordLockWait() = 24h;
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_EQ(host().Caption(slot_),
            "Dorvane: call count not saved: call_cnt.cfg.lock: another "
            "caller held the lock too long");
  EXPECT_EQ(BoardDirectory::Read(kFile), kOld);
  ::close(held);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_EQ(BoardDirectory::Read(kFile), "42,\"Ann B Lee\"");
  const pid_t holder = StartHolder(1000);
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(BoardDirectory::Read(kFile), "43,\"Ann B Lee\"");
  EXPECT_EQ(host().Caption(slot_), "Dorvane");
}

// A lock file that no one trusted made is judged before its wait: another
// user who planted it and holds it, or who linked it elsewhere, costs the
// call no wait (the wait, longer than any test, would hang it).
TEST_F(CallCounterLockTest, AnUntrustedLockFileIsJudgedBeforeItsWait) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "another user's lock file needs root to make";
  }
  RecordLockWait() = 24h;
  struct Planted {
    const char *what;
    bool other_owner, other_link;
  };
  for (const Planted planted : {Planted{"another user's", true, false},
                                Planted{"hard-linked", false, true}}) {
    const int held = HoldLock();
    if (planted.other_owner) {
      ASSERT_EQ(::fchown(held, 65534, 65534), 0);
    }
    if (planted.other_link) {
      ASSERT_EQ(::link(kLock, "elsewhere"), 0);
    }
    EXPECT_EQ(PLUGPROCESS(slot_), 0) << planted.what;
    EXPECT_EQ(BoardDirectory::Read(kFile), kOld) << planted.what;
    EXPECT_EQ(
        host().Caption(slot_),
        std::string("Dorvane: call count not saved: call_cnt.cfg.lock: ") +
            (planted.other_owner ? "it belongs to another user"
                                 : "it has other hard links"))
        << planted.what;
    ::close(held);
    ::unlink(kLock);
    ::unlink("elsewhere");
  }
}

// A holder killed with SIGKILL lets go at once: the next call does not
// wait for it (the wait, longer than any test, would hang it).
TEST_F(CallCounterLockTest, AKilledHolderLetsGoAtOnce) {
  const pid_t holder = StartHolder(-1);
  ASSERT_GT(holder, 0);
  ASSERT_EQ(::kill(holder, SIGKILL), 0);
  ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);

  RecordLockWait() = 24h;
  EXPECT_EQ(PLUGPROCESS(slot_), 0);
  EXPECT_EQ(BoardDirectory::Read(kFile), "42,\"Ann B Lee\"");
  EXPECT_EQ(host().Caption(slot_), "Dorvane");
}

} // namespace
