// The file interface over the platform's calls, in a directory of its own.
#include "platform/files/platform_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/test_file_system.h"

namespace {

namespace fs = std::filesystem;
using files::Error;
using namespace std::chrono_literals;

class PlatformFileSystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("platform_files_" + std::to_string(std::random_device{}()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (files::Place &place : places_) {
      files_.Close(place.directory);
    }
    fs::remove_all(dir_);
  }

  std::string Path(const char *name) const { return (dir_ / name).string(); }
  static std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Find, with the place's directory closed after the test.
  Error Find(const std::string &path, files::Place &place) {
    const Error error = files_.Find(path, place);
    if (error == Error::kNone) {
      places_.push_back(place);
    }
    return error;
  }
  // Where `path` leads, its last name followed too when it is a link.
  Error Follow(const std::string &path, files::Place &place) {
    Error error = files_.Find(path, place);
    if (error == Error::kNone) {
      error = files_.FollowLink(place);
      if (error != Error::kNone) {
        files_.Close(place.directory);
        place.directory = files::kNoFile;
      } else {
        places_.push_back(place);
      }
    }
    return error;
  }

  files::FileSystem &files_ = files::PlatformFileSystem();
  fs::path dir_;
  std::vector<files::Place> places_;
};

TEST_F(PlatformFileSystemTest, ANewFileBesideTheRecordReplacesItWhole) {
  const std::string target = Path("record.cfg");
  { std::ofstream(target) << "old"; }
#ifndef _WIN32
  ::chmod(target.c_str(), 0640);
#endif
  files::Place place;
  ASSERT_EQ(Find(target, place), Error::kNone);
  EXPECT_EQ(place.name, "record.cfg");
  files::OpenFile record;
  ASSERT_EQ(files_.Open(place, place.name, record), Error::kNone);
  EXPECT_TRUE(record.writable);
  EXPECT_EQ(record.size, 3u);
  EXPECT_EQ(record.links, 1u);
  files_.Close(record.file);

  const std::string temporary = "record.cfg.tmp";
  files::Handle file = files::kNoFile;
  ASSERT_EQ(files_.CreateExclusive(place, temporary, record.mode, file),
            Error::kNone);
  files::Handle again = files::kNoFile;
  EXPECT_EQ(files_.CreateExclusive(place, temporary, record.mode, again),
            Error::kExists);
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / temporary).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "keeps the record's permissions";
#endif
  ASSERT_EQ(files_.Write(file, "new text", 8), Error::kNone);
  ASSERT_EQ(files_.Sync(file), Error::kNone);
  ASSERT_EQ(files_.Close(file), Error::kNone);
  EXPECT_EQ(Slurp(target), "old");
  ASSERT_EQ(files_.Replace(place, temporary), Error::kNone);
  ASSERT_EQ(files_.SyncDirectory(place), Error::kNone);
  EXPECT_EQ(Slurp(target), "new text");
  EXPECT_FALSE(fs::exists(dir_ / temporary));
  EXPECT_EQ(files_.Remove(place, temporary, files::kNoOwner), Error::kMissing);
}

TEST_F(PlatformFileSystemTest, WhatDoesNotOpenSaysWhy) {
  files::Place place;
  ASSERT_EQ(Find(Path("missing"), place), Error::kNone);
  files::OpenFile opened;
  EXPECT_EQ(files_.Open(place, "missing", opened), Error::kMissing);
  fs::create_directory(dir_ / "sub");
  EXPECT_EQ(files_.Open(place, "sub", opened), Error::kNotRegular);
  EXPECT_EQ(opened.file, files::kNoFile);
  files::Place nowhere;
  EXPECT_NE(files_.Find(Path("no/such/dir/x"), nowhere), Error::kNone);
}

// Reading, writing at a place, truncating: what a rewrite in place needs.
TEST_F(PlatformFileSystemTest, WritesAtAPlaceAndTruncates) {
  files::Place place;
  ASSERT_EQ(Find(Path("data"), place), Error::kNone);
  files::OpenFile opened;
  bool created = false;
  ASSERT_EQ(files_.OpenOrCreate(place, "data", opened, created), Error::kNone);
  EXPECT_TRUE(created);
  files::Handle file = opened.file;
  ASSERT_EQ(files_.WriteAt(file, 0, "abcdef", 6), Error::kNone);
  ASSERT_EQ(files_.WriteAt(file, 1, "XY", 2), Error::kNone);
  ASSERT_EQ(files_.Truncate(file, 4), Error::kNone);
  files_.Close(file);
  EXPECT_EQ(Slurp(Path("data")), "aXYd");

  ASSERT_EQ(files_.OpenOrCreate(place, "data", opened, created), Error::kNone);
  EXPECT_FALSE(created);
  file = opened.file;
  char buffer[8];
  std::size_t got = 99;
  EXPECT_EQ(files_.Read(file, buffer, sizeof buffer, got), Error::kNone);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(files_.Read(file, buffer, sizeof buffer, got), Error::kNone);
  EXPECT_EQ(got, 0u);
  files_.Close(file);
}

// A lock held through one open file keeps out every other, in this
// process too, until that file is closed.
TEST_F(PlatformFileSystemTest, ALockKeepsOthersOutUntilItsFileCloses) {
  files::Place place;
  ASSERT_EQ(Find(Path("rec.lock"), place), Error::kNone);
  files::OpenFile first, second;
  bool created = false;
  ASSERT_EQ(files_.OpenOrCreate(place, "rec.lock", first, created),
            Error::kNone);
  ASSERT_EQ(files_.OpenOrCreate(place, "rec.lock", second, created),
            Error::kNone);
  constexpr auto kExclusive = files::LockKind::kExclusive;
  constexpr auto kShared = files::LockKind::kShared;
  ASSERT_EQ(files_.Lock(first.file, 0ms, kExclusive), Error::kNone);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(files_.Lock(second.file, 100ms, kExclusive), Error::kBusy);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
  EXPECT_EQ(files_.Lock(second.file, 0ms, kShared), Error::kBusy);
  files_.Close(first.file);
  EXPECT_EQ(files_.Lock(second.file, 0ms, kShared), Error::kNone);
  // Shared locks go together, and keep an exclusive one out.
  ASSERT_EQ(files_.OpenOrCreate(place, "rec.lock", first, created),
            Error::kNone);
  EXPECT_EQ(files_.Lock(first.file, 0ms, kShared), Error::kNone);
  files_.Close(first.file);
  ASSERT_EQ(files_.OpenOrCreate(place, "rec.lock", first, created),
            Error::kNone);
  EXPECT_EQ(files_.Lock(first.file, 0ms, kExclusive), Error::kBusy);
  files_.Close(first.file);
  files_.Close(second.file);
}

#ifndef _WIN32
// A waiter gets the lock once the holder lets go, long before its wait
// ends (a wait of an hour would hang the test), and a wait that runs out
// ends at its bound.
TEST_F(PlatformFileSystemTest, AWaiterGetsTheLockWhenItIsLetGo) {
  files::Place place;
  ASSERT_EQ(Find(Path("rec.lock"), place), Error::kNone);
  files::OpenFile held, waiter;
  bool created = false;
  ASSERT_EQ(files_.OpenOrCreate(place, "rec.lock", held, created),
            Error::kNone);
  ASSERT_EQ(files_.OpenOrCreate(place, "rec.lock", waiter, created),
            Error::kNone);
  ASSERT_EQ(files_.Lock(held.file, 0ms, files::LockKind::kExclusive),
            Error::kNone);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(files_.Lock(waiter.file, 150ms, files::LockKind::kShared),
            Error::kBusy);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
  std::thread letting_go([&] {
    std::this_thread::sleep_for(50ms);
    files_.Close(held.file);
  });
  EXPECT_EQ(files_.Lock(waiter.file, 1h, files::LockKind::kExclusive),
            Error::kNone);
  letting_go.join();
  files_.Close(waiter.file);
}
#endif

#ifndef _WIN32
// The process's ids are kept between calls, and read again where they may
// have changed: in a child after a fork, after the system refused
// something, and when asked to.  Each case runs in a child that takes
// another user's ids, so this process keeps its own.
TEST_F(PlatformFileSystemTest, KeptIdsAreReadAgainWhereTheyMayHaveChanged) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "another user's ids need root to take";
  }
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(files_.Self().user, 0u); // kept from here on
  const std::string secret = Path("secret");
  std::ofstream(secret) << "root's";
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  enum Case { kForked, kRefused, kForgotten };
  for (const Case c : {kForked, kRefused, kForgotten}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool ok = true;
      if (c != kForked) {
        ok = files_.Self().user == 0; // kept again in the child
      }
      ok = ok && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
      if (c == kRefused) {
        files::Place place;
        files::OpenFile opened;
        ok = ok && files_.Find(secret, place) == Error::kNone &&
             files_.Open(place, place.name, opened) == Error::kNoAccess;
      } else if (c == kForgotten) {
        files_.ForgetSelf();
      }
      ::_exit(ok && files_.Self().user == kNobody ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0) << "case " << c;
  }
  EXPECT_EQ(files_.Self().user, 0u);
}
#endif

#ifndef _WIN32
// A FIFO never blocks the call and a device is never read.
TEST_F(PlatformFileSystemTest, AFifoOrADeviceIsNotOpenedAsAFile) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  files::Place place;
  ASSERT_EQ(Find(Path("fifo"), place), Error::kNone);
  files::OpenFile opened;
  EXPECT_EQ(files_.Open(place, "fifo", opened), Error::kNotRegular);
  fs::create_symlink("fifo", dir_ / "link");
  EXPECT_EQ(files_.Open(place, "link", opened), Error::kIsLink);
  // As a lock file it is not taken, and never waited on.
  files::OpenFile lock;
  bool created = false;
  EXPECT_EQ(files_.OpenOrCreate(place, "fifo", lock, created),
            Error::kNotRegular);
  EXPECT_FALSE(created);
  EXPECT_EQ(lock.file, files::kNoFile);
}

// A read-only file is opened for reading, and said to be read-only.
TEST_F(PlatformFileSystemTest, AFileWithoutWriteBitsIsReadOnlyForRootToo) {
  { std::ofstream(Path("ro")) << "x"; }
  ::chmod(Path("ro").c_str(), 0444);
  files::Place place;
  ASSERT_EQ(Find(Path("ro"), place), Error::kNone);
  files::OpenFile opened;
  ASSERT_EQ(files_.Open(place, "ro", opened), Error::kNone);
  EXPECT_FALSE(opened.writable);
  files_.Close(opened.file);
}

// Where a path leads, link by link: a trusted link to a regular file is
// followed; a link to anything else, or a link of another user in a
// directory that user does not own, is not.
TEST_F(PlatformFileSystemTest, OnlyTrustedLinksToRegularFilesAreFollowed) {
  fs::create_directory(dir_ / "shared");
  { std::ofstream(Path("shared/record.cfg")) << "old"; }
  ::mkfifo(Path("shared/fifo").c_str(), 0644);
  fs::create_symlink("shared/record.cfg", dir_ / "own");
  fs::create_symlink("own", dir_ / "own-of-own");
  fs::create_symlink(dir_ / "shared", dir_ / "dirlink");
  fs::create_symlink("shared/missing.cfg", dir_ / "dangling");
  fs::create_symlink("shared", dir_ / "to-directory");
  fs::create_symlink("shared/fifo", dir_ / "to-fifo");
  fs::create_symlink("/dev/null", dir_ / "to-device");
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  struct Case {
    const char *path;
    Error error;
    const char *directory; // relative to the test's directory
    const char *name;
  };
  const Case cases[] = {
      {"own", Error::kNone, "shared/", "record.cfg"},
      {"own-of-own", Error::kNone, "shared/", "record.cfg"},
      {"dirlink/record.cfg", Error::kNone, "shared/", "record.cfg"},
      {"dangling", Error::kUntrustedLink, "", ""},
      {"to-directory", Error::kUntrustedLink, "", ""},
      {"to-fifo", Error::kUntrustedLink, "", ""},
      {"to-device", Error::kUntrustedLink, "", ""},
      {"loop-a", Error::kUntrustedLink, "", ""},
  };
  const std::string base = dir_.string() + "/";
  for (const auto &c : cases) {
    files::Place place;
    EXPECT_EQ(Follow(base + c.path, place), c.error) << c.path;
    if (c.error == Error::kNone) {
      EXPECT_TRUE(place.directory_path.size() >= std::strlen(c.directory) &&
                  place.directory_path.compare(
                      place.directory_path.size() - std::strlen(c.directory),
                      std::string::npos, c.directory) == 0)
          << c.path << " -> " << place.directory_path;
      EXPECT_EQ(place.name, c.name) << c.path;
    } else {
      EXPECT_EQ(place.directory, files::kNoFile) << c.path;
    }
  }

  if (::geteuid() != 0) {
    GTEST_SKIP() << "links of another user need root to make";
  }
  // A link that belongs to someone who owns neither us nor the directory.
  const uid_t nobody = 65534;
  ASSERT_EQ(::lchown((dir_ / "own").c_str(), nobody, nobody), 0);
  files::Place place;
  EXPECT_EQ(Follow(base + "own", place), Error::kUntrustedLink);
  // The same link in a directory of that user, who could have put
  // anything there anyway, leads only to a file of that user: never to
  // one that user could not read or write.
  ASSERT_EQ(::chown(dir_.c_str(), nobody, nobody), 0);
  EXPECT_EQ(Follow(base + "own", place), Error::kUntrustedLink);
  ASSERT_EQ(::chown(Path("shared/record.cfg").c_str(), nobody, nobody), 0);
  ::chmod((dir_ / "shared").c_str(), 0777);
  EXPECT_EQ(Follow(base + "own", place), Error::kNone);
  EXPECT_TRUE(place.may_create) << "the directory is anyone's to write";
  // In a directory that user may not write, nothing may be made.
  ::chmod((dir_ / "shared").c_str(), 0755);
  EXPECT_EQ(Follow(base + "own", place), Error::kNone);
  EXPECT_FALSE(place.may_create);
  // Nor does it lead where that user could not go: into a directory they
  // may not search, though the file in it is theirs.
  for (const unsigned mode : {0700u, 0750u, 0705u}) {
    ::chmod((dir_ / "shared").c_str(), mode);
    EXPECT_EQ(Follow(base + "own", place), Error::kUntrustedLink) << mode;
  }
  ::chmod((dir_ / "shared").c_str(), 0755);
  ASSERT_EQ(::chown(dir_.c_str(), 0, 0), 0);
}
#endif

TEST(CurrentFileSystemTest, AReplacementHoldsForItsScope) {
  EXPECT_EQ(&files::CurrentFileSystem(), &files::PlatformFileSystem());
  files::TestFileSystem other;
  {
    files::ScopedFileSystem scope(other);
    EXPECT_EQ(&files::CurrentFileSystem(), &other);
  }
  EXPECT_EQ(&files::CurrentFileSystem(), &files::PlatformFileSystem());
}

#ifdef _WIN32
// A record another program holds open without sharing its deletion (an
// editor, a backup tool) is not replaced: said as kInUse, so that the call
// can try again and then write in place; once let go, it is replaced.
TEST_F(PlatformFileSystemTest, ARecordHeldOpenElsewhereIsSaidToBeInUse) {
  const std::string target = Path("record.cfg");
  { std::ofstream(target) << "old"; }
  files::Place place;
  ASSERT_EQ(Find(target, place), Error::kNone);
  HANDLE other = ::CreateFileA(target.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  files::Handle file = files::kNoFile;
  ASSERT_EQ(files_.CreateExclusive(place, "record.cfg.tmp",
                                   files::FileSystem::kUsualMode, file),
            Error::kNone);
  ASSERT_EQ(files_.Write(file, "new", 3), Error::kNone);
  files_.Close(file);
  EXPECT_EQ(files_.Replace(place, "record.cfg.tmp"), Error::kInUse);
  EXPECT_EQ(Slurp(target), "old");
  ::CloseHandle(other);
  EXPECT_EQ(files_.Replace(place, "record.cfg.tmp"), Error::kNone);
  EXPECT_EQ(Slurp(target), "new");
}
#endif

} // namespace
