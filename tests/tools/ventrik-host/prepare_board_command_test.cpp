// "prepare-board": a board whose writers may not make files in its
// directory gets a lock file that lets in exactly the record's writers, so
// that one who may only read the record cannot hold a save up.  The host
// program runs as root (the sysop) and, through setpriv, as the board's
// other users; those tests need root.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/tools/ventrik-host/host_run.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr uid_t kDaemon = 1; // may only read the record
constexpr uid_t kNobody = 65534;
constexpr gid_t kWriters = 4242; // the record's group

class PrepareBoardCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("prepare_board_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The record, root's and its group's to write.
  void MakeRecord() {
    std::ofstream(Record()) << "41,\"Caller A\"";
    ASSERT_EQ(::chown(Record().c_str(), 0, kWriters), 0);
    ASSERT_EQ(::chmod(Record().c_str(), 0664), 0);
  }
  std::string Record() const { return (dir_ / "call_cnt.cfg").string(); }
  std::string Lock() const { return (dir_ / "call_cnt.cfg.lock").string(); }
  // Runs the host program as `user` of the record's group.
  static std::string As(uid_t user, gid_t group) {
    return "setpriv --reuid=" + std::to_string(user) +
           " --regid=" + std::to_string(group) + " --clear-groups";
  }

  fs::path dir_;
};

TEST_F(PrepareBoardCommandTest, MakesTheLockFileForTheRecordsWriters) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "a record of another group needs root to make";
  }
  MakeRecord();
  HostRun run = Host("prepare-board " + ShellWord(dir_.string()));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("call_cnt.cfg.lock: made, owner 0, group "
                                    "4242, mode 0660"));
  struct stat info {};
  ASSERT_EQ(::lstat(Lock().c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_gid, kWriters);
  EXPECT_EQ(info.st_mode & 07777, 0660u);
  // Run again, it checks the file and puts back what was changed.
  ASSERT_EQ(::chmod(Lock().c_str(), 0666), 0);
  run = Host("prepare-board " + ShellWord(dir_.string()));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("checked"));
  ASSERT_EQ(::lstat(Lock().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0660u);
}

// What it refuses: no record to take the permissions from, another user's
// lock file (which that user may hold open), a lock file with other names.
TEST_F(PrepareBoardCommandTest, RefusesWhatItCannotVouchFor) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "another user's file needs root to make";
  }
  HostRun run = Host("prepare-board " + ShellWord(dir_.string()));
  EXPECT_EQ(run.status, 3);
  EXPECT_THAT(run.output, HasSubstr("make the record first"));
  MakeRecord();
  std::ofstream(Lock()) << "";
  ASSERT_EQ(::chown(Lock().c_str(), kNobody, kNobody), 0);
  run = Host("prepare-board " + ShellWord(dir_.string()));
  EXPECT_EQ(run.status, 3);
  EXPECT_THAT(run.output, HasSubstr("it belongs to another user (user 65534)"));
  ASSERT_EQ(::chown(Lock().c_str(), 0, 0), 0);
  ASSERT_EQ(::link(Lock().c_str(), (dir_ / "elsewhere").c_str()), 0);
  run = Host("prepare-board " + ShellWord(dir_.string()));
  EXPECT_EQ(run.status, 3);
  EXPECT_THAT(run.output, HasSubstr("it has other hard links"));
}

// A board written in place: its writers (the record's group) may not make
// files in root's directory.  Once the sysop made the lock file, a user
// who may only read the record and holds a read lock on it keeps no
// writer waiting: the call saves at once.
TEST_F(PrepareBoardCommandTest, AReaderCannotHoldUpTheWritersOfAPreparedBoard) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "the board's other users need root to become";
  }
  if (Host("version", As(kNobody, kWriters)).status != 0) {
    GTEST_SKIP() << "another user cannot run the built host program here";
  }
  MakeRecord();
  ASSERT_EQ(Host("prepare-board " + ShellWord(dir_.string())).status, 0);

  // The reader, in a child with daemon's ids, holds a read lock on the
  // record until this process closes the pipe.
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    ::close(hold[1]);
    char byte = 0;
    if (::setgroups(0, nullptr) == 0 &&
        ::setresgid(kDaemon, kDaemon, kDaemon) == 0 &&
        ::setresuid(kDaemon, kDaemon, kDaemon) == 0) {
      const int fd = ::open(Record().c_str(), O_RDONLY | O_CLOEXEC);
      struct flock region {};
      region.l_type = F_RDLCK;
      region.l_whence = SEEK_SET;
      const bool locked = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &region) == 0;
      // Nor can the reader open the lock file, to hold that instead.
      const bool lock_file_shut = ::open(Lock().c_str(), O_RDONLY) < 0;
      byte = locked && lock_file_shut ? 1 : 2;
    }
    (void)::write(ready[1], &byte, 1);
    (void)::read(hold[0], &byte, 1);
    ::_exit(0);
  }
  ::close(hold[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 1) << "the reader holds a read lock and no lock file";

  const HostRun run = Host("call -C " + ShellWord(dir_.string()) + " --no-wait",
                           As(kNobody, kWriters));
  ::close(hold[1]);
  ::waitpid(reader, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(Slurp(Record()), HasSubstr("42,")) << run.output;
}

} // namespace
