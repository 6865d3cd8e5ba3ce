// A board directory others may write, turned against the host: planted
// links and hostile records.  Every call ends promptly with its window,
// nothing outside the board directory changes, and the caption says why
// the count was not saved.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/board_directory.h"
#include "tests/support/host_fixture.h"
#include "tests/support/loaded_module.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char *const kFile = "call_cnt.cfg";
constexpr uid_t kNobody = 65534;
const std::string kNotSaved = "Dorvane: call count not saved: ";

// What one call showed.
struct Shown {
  std::string count, last_caller, caption;
};

// Everything under `dir`: each name with its type, mode and contents.
std::map<std::string, std::string> Snapshot(const fs::path &dir) {
  std::map<std::string, std::string> out;
  for (const auto &entry : fs::recursive_directory_iterator(dir)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    std::string what = std::to_string(st.st_mode) + ":" +
                       std::to_string(st.st_size) + ":" +
                       std::to_string(st.st_rdev);
    if (S_ISREG(st.st_mode)) {
      what += ":" + BoardDirectory::Read(entry.path().string()).value_or("?");
    }
    out[entry.path().string()] = what;
  }
  return out;
}

class HostileBoardTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    root_ = ::geteuid() == 0;
    outside_ = board_.Path().string() + "-outside";
    fs::create_directories(outside_ / "dir");
    fs::permissions(outside_, fs::perms::owner_all);
    BoardDirectory::Write((outside_ / "secret").string(),
                          "root:x:0:0:the secret line\nmore\n");
    fs::permissions(outside_ / "secret",
                    fs::perms::owner_read | fs::perms::owner_write);
    BoardDirectory::Write((outside_ / "shared.cfg").string(),
                          "41,\"Caller A\"");
    if (root_) {
      ASSERT_EQ(
          ::mknod((outside_ / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)),
          0);
      // World-writable and sticky, as a shared upload directory is.
      fs::permissions(board_.Path(), fs::perms::all | fs::perms::sticky_bit);
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(outside_, ec);
    HostTest::TearDown();
  }

  // Runs one call on a fresh slot.
  Shown Call() {
    const hosting::EntryPoints &e = EntryOf(kVariants[0]);
    LPSLOT slot = host().OpenSlot(3);
    host().User(slot).First = "Ann";
    host().User(slot).Middle = "B";
    host().User(slot).Last = "Lee";
    char title[PLUG_TITLE_BUFFER_SIZE];
    e.PLUGTYPE(slot, title);
    EXPECT_EQ(e.PLUGPROCESS(slot), 0);
    Shown shown;
    if (const tarselw::Dialog *d = host().LastDialog(slot);
        d != nullptr && d->items.size() == 9) {
      shown.count = d->items[7].text;
      shown.last_caller = d->items[8].text;
    }
    shown.caption = host().Caption(slot);
    e.PLUGDESTROY(slot);
    host().CloseSlot(slot);
    return shown;
  }

  // Makes a symbolic link in the board directory as another user when we
  // are root (as ourselves otherwise).
  void Plant(const fs::path &target, const char *name) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (root_ && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        ::_exit(2);
      }
      ::_exit(::symlink(target.c_str(), name) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  BoardDirectory board_;
  fs::path outside_;
  bool root_ = false;
};

TEST_F(HostileBoardTest, APlantedLinkIsNeitherReadNorWrittenThrough) {
  if (!root_) {
    std::cout << "[   NOTE   ] links are planted as this user: planting "
                 "them as another needs root\n";
  }
  struct Case {
    const char *what;
    fs::path target;
    bool needs_root;
  };
  const Case cases[] = {
      {"a root-only file", outside_ / "secret", true},
      {"a device node", outside_ / "device", true},
      {"a directory", outside_ / "dir", false},
      {"a missing file in another directory", outside_ / "missing.cfg", false},
      {"a loop", "call_cnt.cfg", false},
  };
  for (const auto &c : cases) {
    if (c.needs_root && !root_) {
      continue;
    }
    fs::remove(kFile);
    Plant(c.target, kFile);
    const auto before = Snapshot(outside_);
    const Shown shown = Call();
    EXPECT_EQ(shown.count, "") << c.what << ": no count is known";
    EXPECT_EQ(shown.last_caller, "No Caller") << c.what;
    EXPECT_THAT(shown.caption, HasSubstr("call count not saved: call_cnt.cfg:"))
        << c.what;
    EXPECT_EQ(Snapshot(outside_), before) << c.what;
    // Only the lock beside the link: nothing was read or written there.
    EXPECT_THAT(board_.Names(),
                ::testing::ElementsAre(kFile, "call_cnt.cfg.lock"))
        << c.what;
    EXPECT_TRUE(fs::is_symlink(kFile)) << c.what;
  }
}

// Two boards sharing one record through the host's own link.
TEST_F(HostileBoardTest, TheHostsOwnLinkToItsRecordKeepsWorking) {
  fs::create_symlink(outside_ / "shared.cfg", kFile);
  const Shown shown = Call();
  EXPECT_EQ(shown.count, "42");
  EXPECT_EQ(shown.last_caller, "Caller A");
  EXPECT_EQ(shown.caption, "Dorvane");
  EXPECT_TRUE(fs::is_symlink(kFile));
  EXPECT_EQ(BoardDirectory::Read((outside_ / "shared.cfg").string()),
            "42,\"Ann B Lee\"");
  EXPECT_TRUE(fs::exists(outside_ / "shared.cfg.lock")) << "beside the record";
}

TEST_F(HostileBoardTest, AHostileRecordEndsPromptlyAndIsKept) {
  struct Case {
    const char *what;
    std::function<void()> make;
    const char *count; // shown: none when no count is known
    const char *said;  // in the caption
  };
  const std::string hundred_mb = "a 100 MB line";
  const Case cases[] = {
      {"a FIFO", [] { ::mkfifo(kFile, 0666); }, "",
       "call_cnt.cfg: it is not a regular file"},
      {"a link to a zero device",
       [] { fs::create_symlink("/dev/zero", kFile); }, "",
       "call_cnt.cfg: it is a link that is not trusted"},
      {"a directory", [] { fs::create_directory(kFile); }, "",
       "call_cnt.cfg: it is not a regular file"},
      {hundred_mb.c_str(),
       [] {
         BoardDirectory::Write(kFile, "41,\"");
         ::truncate(kFile, 100 << 20);
       },
       "42", "call_cnt.cfg: its first line is longer than 65536 bytes"},
      {"mode 444",
       [] {
         BoardDirectory::Write(kFile, "41,\"Caller A\"");
         ::chmod(kFile, 0444);
       },
       "42", "call_cnt.cfg: it is read-only"},
  };
  for (const auto &c : cases) {
    std::error_code ec;
    fs::remove_all(kFile, ec);
    c.make();
    struct stat before {};
    ::lstat(kFile, &before);
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const long peak_before = usage.ru_maxrss;
    const Shown shown = Call();
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss - peak_before, 20 * 1024) << c.what << " (KiB)";
    EXPECT_EQ(shown.count, c.count) << c.what;
    EXPECT_THAT(shown.caption, HasSubstr(kNotSaved + c.said)) << c.what;
    struct stat after {};
    ::lstat(kFile, &after);
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    EXPECT_EQ(after.st_size, before.st_size) << c.what;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
  }
}

// A record that may be written but not read is never counted over from 1;
// root may read it, and counts on.
TEST_F(HostileBoardTest, ARecordThatMayNotBeReadIsNotCountedOver) {
  BoardDirectory::Write(kFile, "41,\"Caller A\"");
  ::chmod(kFile, 0222);
  const Shown shown = Call();
  if (root_) {
    EXPECT_EQ(shown.count, "42");
    EXPECT_EQ(shown.caption, "Dorvane");
    return;
  }
  EXPECT_EQ(shown.count, "");
  EXPECT_EQ(shown.caption, kNotSaved + "call_cnt.cfg: permission denied");
  ::chmod(kFile, 0644);
  EXPECT_EQ(BoardDirectory::Read(kFile), "41,\"Caller A\"");
}

// Where fs.protected_hardlinks is 0 (or on another machine of a share),
// anyone who may write the board directory can link a file they may not
// read as the record.  Nothing of a record with other names is shown
// unless everyone who may write the directory may read it, nor written in
// place unless they may write it; replacing it leaves the other names be.
TEST_F(HostileBoardTest, AHardLinkedRecordIsUsedOnlyAsFarAsItsMakerCould) {
  if (!root_) {
    GTEST_SKIP() << "a link to a file of another user needs root to make";
  }
  const std::string secret = (outside_ / "secret").string();
  const std::string before = *BoardDirectory::Read(secret);
  struct Case {
    const char *what;
    unsigned mode;      // of the linked file
    bool nobodys_board; // else root's sticky one
    bool in_the_way;    // a FIFO at the new file's name
    const char *count;  // shown
    const char *caption;
  };
  const std::string unreadable =
      kNotSaved + "call_cnt.cfg: it has other hard links, and one who may "
                  "write its directory may not read it";
  const std::string saved_split =
      "Dorvane: call count saved, but call_cnt.cfg had 1 other hard link(s), "
      "which keep the old count; share a record through a symbolic link "
      "instead";
  const Case cases[] = {
      {"root's 0600 file, sticky board", 0600, false, false, "",
       unreadable.c_str()},
      {"root's 0600 file, nobody's board", 0600, true, false, "",
       unreadable.c_str()},
      {"root's 0644 file, replaced", 0644, false, false, "1",
       saved_split.c_str()},
      {"root's 0644 file, to be written in place", 0644, false, true, "1",
       "Dorvane: call count not saved: call_cnt.cfg: it has other hard "
       "links, and one who may write its directory may not write it"},
  };
  for (const Case &c : cases) {
    std::error_code ec;
    fs::remove(kFile, ec);
    fs::remove("call_cnt.cfg.tmp", ec);
    fs::remove("call_cnt.cfg.lock", ec);
    ::chmod(secret.c_str(), c.mode);
    ASSERT_EQ(::chown(board_.Path().c_str(), c.nobodys_board ? kNobody : 0,
                      c.nobodys_board ? kNobody : 0),
              0);
    ::chmod(board_.Path().c_str(), c.nobodys_board ? 0755 : 01777);
    ASSERT_EQ(::link(secret.c_str(), kFile), 0) << c.what;
    if (c.in_the_way) {
      ASSERT_EQ(::mkfifo("call_cnt.cfg.tmp", 0666), 0);
    }
    const Shown shown = Call();
    EXPECT_EQ(shown.count, c.count) << c.what;
    if (std::string(c.count).empty()) {
      EXPECT_EQ(shown.last_caller, "No Caller") << c.what;
    }
    EXPECT_EQ(shown.caption, c.caption) << c.what;
    EXPECT_EQ(BoardDirectory::Read(secret), before) << c.what;
  }
}

// A full file system, blocks or files, in a small memory file system of
// its own: the old record stays whole, no new file is left, and the host
// program says so with status 4.
TEST(FullFileSystemTest, TheOldRecordStaysWholeAndTheFailureIsSaid) {
  if (::geteuid() != 0 || std::system("unshare -m true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "a file system of its own needs root and unshare -m";
  }
  BoardDirectory scratch;
  const std::string board = (scratch.Path() / "board").string();
  fs::create_directory(board);
  const std::string program = std::string(VENTRIK_BUILD_DIR) + "/ventrik-host";
  // What fills it: one large file (blocks) or many empty ones (files).
  const char *fillers[] = {
      "dd if=/dev/zero of=fill bs=4k count=64 2>/dev/null",
      "i=0; while (true >f$i) 2>/dev/null; do i=$((i+1)); done",
  };
  for (const char *fill : fillers) {
    const std::string command =
        "unshare -m sh -c 'mount -t tmpfs -o size=64k,nr_inodes=32 tmpfs " +
        board + " && cd " + board +
        " && printf 41,\\\"Caller\\ A\\\" >call_cnt.cfg && : "
        ">call_cnt.cfg.lock && { " +
        fill + "; true; } && \"" + program +
        "\" call --no-wait --last Lee; echo \"status=$?\"; echo "
        "\"record=$(cat call_cnt.cfg)\"; ls | grep -c tmp' 2>&1";
    FILE *pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      output.append(buffer, n);
    }
    ::pclose(pipe);
    EXPECT_THAT(output, HasSubstr("| Total Calls : 42 ")) << fill << output;
    EXPECT_THAT(output, HasSubstr("the count was not saved: call_cnt.cfg: "
                                  "the disk is full"))
        << fill << output;
    EXPECT_THAT(output, HasSubstr("status=4\n")) << fill;
    EXPECT_THAT(output, HasSubstr("record=41,\"Caller A\"\n0\n"))
        << fill << ": the old record whole, no new file left";
  }
}

} // namespace
