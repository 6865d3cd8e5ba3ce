// A board directory shared with another user, turned against a host that
// runs as root: lines of both users writing the record, and the other user
// planting lock files, leftovers and links.  Every call is counted once or
// says it was not saved, nothing of the other user's is removed, and root
// never shows or writes what the other user could not.
//
// The other user is `nobody`, in a child process that took its ids with
// setresuid; every test needs root and skips without it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"
#include "tests/support/board_directory.h"
#include "tests/support/loaded_module.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char *const kFile = "call_cnt.cfg";
const char *const kLock = "call_cnt.cfg.lock";
constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kUsers = 100;

// Takes `user`'s ids for good (root keeps its own).
bool BecomeUser(uid_t user) {
  if (user == kRoot) {
    return true;
  }
  return ::setgroups(0, nullptr) == 0 &&
         ::setresgid(kNogroup, kNogroup, kNogroup) == 0 &&
         ::setresuid(user, user, user) == 0;
}

// What one call showed: the count in its window and the slot's caption.
struct Shown {
  std::string count, caption;
};

// Whether `call` adds the count to the window: the first service a call
// asks for once it has read the record.
bool AddsTheCount(const tarselw::ServiceCall &call) {
  const auto has = [&](const char *arg) {
    return std::find(call.args.begin(), call.args.end(), arg) !=
           call.args.end();
  };
  return call.service == "TsItemStatic" && has("x=53") && has("y=20");
}

// One host process as `user` making `calls` calls on one line, started by
// Start and ended by Wait.  With `pause_in_call`, the first call stops after
// it has read the record (where it adds the count to the window) until
// Resume.
class Line {
public:
  Line(uid_t user, int calls, bool pause_in_call = false)
      : user_(user), calls_(calls), pause_(pause_in_call) {}
  ~Line() {
    if (pid_ > 0) {
      Wait();
    }
  }

  void Start() {
    int out[2], paused[2], go[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(paused), 0);
    ASSERT_EQ(::pipe(go), 0);
    const hosting::EntryPoints &e = EntryOf(kVariants[0]);
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      ::close(out[0]);
      ::close(paused[0]);
      ::close(go[1]);
      Run(e, out[1], paused[1], go[0]);
    }
    ::close(out[1]);
    ::close(paused[1]);
    ::close(go[0]);
    out_ = out[0];
    paused_ = paused[0];
    go_ = go[1];
  }

  // Returns once the paused call has read the record.
  void WaitUntilPaused() {
    char byte = 0;
    ASSERT_EQ(::read(paused_, &byte, 1), 1) << "the line never paused";
  }
  void Resume() {
    const char byte = 1;
    ASSERT_EQ(::write(go_, &byte, 1), 1);
  }
  Line(const Line &) = delete;
  Line &operator=(const Line &) = delete;

  // Whether the process has ended (it is then waited for).
  bool Finished() {
    if (pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
      pid_ = 0;
    }
    return pid_ == 0;
  }

  // Waits for the process and reads what each call showed.
  std::vector<Shown> Wait() {
    if (pid_ > 0) {
      ::waitpid(pid_, &status_, 0);
    }
    pid_ = 0;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out_, buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out_);
    ::close(paused_);
    ::close(go_);
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0)
        << "the line as user " << user_ << " ended with " << status_;
    std::vector<Shown> shown;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      const std::size_t bar = line.find('|');
      shown.push_back({line.substr(0, bar), line.substr(bar + 1)});
    }
    return shown;
  }

private:
  [[noreturn]] void Run(const hosting::EntryPoints &e, int out, int paused,
                        int go) {
    if (!BecomeUser(user_)) {
      ::_exit(3);
    }
    tarselw::Host &host = tarselw::Host::Instance();
    host.Reset();
    host.SetRecording(false);
    host.Board().SystemName = "Board";
    bool pause = pause_;
    host.OnServiceCall([&](const tarselw::ServiceCall &call) {
      if (pause && AddsTheCount(call)) {
        pause = false;
        const char byte = 1;
        char answer = 0;
        if (::write(paused, &byte, 1) != 1 || ::read(go, &answer, 1) != 1) {
          ::_exit(4);
        }
      }
    });
    LPSLOT slot = host.OpenSlot(1);
    host.User(slot).First = user_ == kRoot ? "Root" : "Nobody";
    char title[PLUG_TITLE_BUFFER_SIZE];
    e.PLUGTYPE(slot, title);
    std::string report;
    for (int i = 0; i < calls_; ++i) {
      e.PLUGPROCESS(slot);
      const tarselw::Dialog *d = host.LastDialog(slot);
      report += (d != nullptr && d->items.size() == 9 ? d->items[7].text
                                                      : std::string("?")) +
                "|" + host.Caption(slot) + "\n";
    }
    const char *p = report.data();
    std::size_t left = report.size();
    while (left > 0) {
      const ssize_t n = ::write(out, p, left);
      if (n <= 0) {
        ::_exit(5);
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }

  uid_t user_;
  int calls_;
  bool pause_;
  pid_t pid_ = 0;
  int status_ = 0;
  int out_ = -1, paused_ = -1, go_ = -1;
};

// Runs `what` as `user` in a child process; true when it answered true.
bool AsUser(uid_t user, const std::function<bool()> &what) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(BecomeUser(user) && what() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child &&
         WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether some process holds a lock on the file `name` (the lines of
// /proc/locks name a file by device and inode: "08:01:1234 ").
bool SomeoneHoldsALockOn(const char *name) {
  struct stat st {};
  if (::stat(name, &st) != 0) {
    return false;
  }
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    if (line.find(inode) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string Record() { return BoardDirectory::Read(kFile).value_or("(none)"); }

long Count() { return std::stol(Record()); }

class SharedBoardTest : public ::testing::Test {
public:
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "a second user needs root (setresuid)";
    }
    // Every directory above the board may be passed through by nobody.
    for (fs::path p = board_.Path().parent_path(); p != p.root_path();
         p = p.parent_path()) {
      struct stat st {};
      if (::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0) {
        GTEST_SKIP() << p << " may not be passed through by another user";
      }
    }
  }

  // The board directory as a shared upload directory (root's, sticky and
  // world-writable) or as the other user's own.
  void Sticky() {
    fs::permissions(board_.Path(), fs::perms::all | fs::perms::sticky_bit);
  }
  void OwnedByNobody() {
    ASSERT_EQ(::chown(board_.Path().c_str(), kNobody, kNogroup), 0);
    ::chmod(board_.Path().c_str(), 0755);
  }
  // Root's own directory that nobody may not write: nobody's lines write
  // the record in place.
  void RootsOwn() { ::chmod(board_.Path().c_str(), 0755); }

  static void WriteRecord(long count, unsigned mode = 0666) {
    BoardDirectory::Write(kFile, std::to_string(count) + ",\"Caller A\"");
    ::chmod(kFile, mode);
  }

  BoardDirectory board_;
};

// Fault: a line writing in place (nobody: the record, not the directory)
// and a line that makes the lock file and replaces the record (root)
// must keep each other out.  Forced: nobody has read the record and
// stops; root's call runs until it holds the lock file (and waits for
// nobody) or ends.
TEST_F(SharedBoardTest, TheSwitchToALockFileLosesNoCountWhenForced) {
  RootsOwn();
  WriteRecord(100);
  Line in_place(kNobody, 1, true);
  in_place.Start();
  in_place.WaitUntilPaused();
  Line replacing(kRoot, 1);
  replacing.Start();
  // Once root holds the lock file it waits for nobody's lock on the record.
  while (!replacing.Finished() && !SomeoneHoldsALockOn(kLock)) {
    ::usleep(1000);
  }
  in_place.Resume();
  const auto a = in_place.Wait();
  const auto b = replacing.Wait();
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(Count(), 102) << Record();
  EXPECT_EQ(std::set<std::string>({a[0].count, b[0].count}),
            (std::set<std::string>{"101", "102"}));
  EXPECT_EQ(a[0].caption, "Dorvane");
  EXPECT_EQ(b[0].caption, "Dorvane");

  // After the switch nobody's lines still count: the lock file lets in
  // the record's writers, and the record keeps its owner and mode.
  Line after(kNobody, 1);
  after.Start();
  const auto c = after.Wait();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].caption, "Dorvane");
  EXPECT_EQ(Count(), 103);
  struct stat st {};
  ASSERT_EQ(::stat(kFile, &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
}

// The same switch left to chance, 100 times: none lost.
TEST_F(SharedBoardTest, TheSwitchToALockFileLosesNoCountByChance) {
  RootsOwn();
  int lost = 0;
  for (int trial = 0; trial < 100; ++trial) {
    std::error_code ec;
    fs::remove(kLock, ec);
    WriteRecord(100);
    Line in_place(kNobody, 1), replacing(kRoot, 1);
    in_place.Start();
    replacing.Start();
    const auto a = in_place.Wait();
    const auto b = replacing.Wait();
    int saved = 0;
    for (const auto *shown : {&a, &b}) {
      ASSERT_EQ(shown->size(), 1u);
      saved += (*shown)[0].caption == "Dorvane";
    }
    lost += Count() != 100 + saved;
  }
  EXPECT_EQ(lost, 0) << "of 100 switches";
}

// Fault: a lock file another user made (and keeps removing and making
// again) is not taken; no count is lost and none is shown twice.
TEST_F(SharedBoardTest, ALockFileOfAnotherUserIsNotTakenAsItIs) {
  Sticky();
  WriteRecord(0, 0644);
  const pid_t planter = ::fork();
  ASSERT_GE(planter, 0);
  if (planter == 0) {
    if (!BecomeUser(kNobody)) {
      ::_exit(3);
    }
    for (;;) {
      ::unlink(kLock);
      const int fd = ::open(kLock, O_RDWR | O_CREAT | O_EXCL, 0666);
      if (fd >= 0) {
        ::close(fd);
      }
      ::usleep(100);
    }
  }
  std::vector<std::unique_ptr<Line>> lines;
  for (int i = 0; i < 8; ++i) {
    lines.push_back(std::make_unique<Line>(kRoot, 40));
    lines.back()->Start();
  }
  std::vector<std::string> counted;
  for (auto &line : lines) {
    for (const Shown &shown : line->Wait()) {
      if (shown.caption == "Dorvane") {
        counted.push_back(shown.count);
      } else {
        EXPECT_THAT(shown.caption, HasSubstr("call count not saved: "));
      }
    }
  }
  ::kill(planter, SIGKILL);
  ::waitpid(planter, nullptr, 0);
  EXPECT_EQ(Count(), static_cast<long>(counted.size())) << Record();
  EXPECT_EQ(std::set<std::string>(counted.begin(), counted.end()).size(),
            counted.size())
      << "a number shown twice";
}

// A lock file of a member of the record's group, where the record is the
// group's to write and the directory is the group's (not anyone's), is
// taken: that member could write the record anyway.
TEST_F(SharedBoardTest, ALockFileOfTheRecordsGroupIsTaken) {
  ASSERT_EQ(::chown(board_.Path().c_str(), kRoot, kUsers), 0);
  ::chmod(board_.Path().c_str(), 0775);
  WriteRecord(41, 0664);
  ASSERT_EQ(::chown(kFile, kRoot, kUsers), 0);
  const pid_t member = ::fork();
  ASSERT_GE(member, 0);
  if (member == 0) {
    const bool made = ::setgroups(0, nullptr) == 0 &&
                      ::setresgid(kUsers, kUsers, kUsers) == 0 &&
                      ::setresuid(kNobody, kNobody, kNobody) == 0 &&
                      ::close(::open(kLock, O_RDWR | O_CREAT, 0660)) == 0;
    ::_exit(made ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(member, &status, 0), member);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Line root(kRoot, 1);
  root.Start();
  const auto shown = root.Wait();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Dorvane");
  EXPECT_EQ(Count(), 42);
}

// Runs `what` as nobody in the group `group` in a child process; true when
// it answered true.
bool AsGroupMember(gid_t group, const std::function<bool()> &what) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool became = ::setgroups(0, nullptr) == 0 &&
                        ::setresgid(group, group, group) == 0 &&
                        ::setresuid(kNobody, kNobody, kNobody) == 0;
    ::_exit(became && what() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child &&
         WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char *const kReplacedBeforeSaving =
    "Dorvane: call count not saved: call_cnt.cfg.lock: it was replaced "
    "while this call held it, so another caller may be counting from the "
    "same record";
const char *const kReplacedAfterSaving =
    "Dorvane: call count saved, but call_cnt.cfg.lock: it was replaced while "
    "this call held it, so another caller may have counted from the same "
    "record and a count may be lost";

// Renames the lock file away and makes a new one, as a member of the
// record's group may (and the rule for lock files trusts its new one).
bool ReplaceLockFile(int round) {
  const std::string away = "away-" + std::to_string(round) + ".lock";
  if (::rename(kLock, away.c_str()) != 0) {
    return errno == ENOENT;
  }
  const int fd = ::open(kLock, O_RDWR | O_CREAT | O_EXCL, 0660);
  if (fd >= 0) {
    ::close(fd);
  }
  return true;
}

// Fault: a group writer who renames the lock file away and makes a new
// one while a call holds the old one lets a second call in beside it.
// Forced: the first call has read the record and stops; the second runs
// whole on the new lock file.  Counted once, and the first says so.
TEST_F(SharedBoardTest, ALockFileReplacedWhileHeldIsSaidWhenForced) {
  ASSERT_EQ(::chown(board_.Path().c_str(), kRoot, kUsers), 0);
  ::chmod(board_.Path().c_str(), 0775);
  WriteRecord(41, 0664);
  ASSERT_EQ(::chown(kFile, kRoot, kUsers), 0);
  Line first(kRoot, 1, true);
  first.Start();
  first.WaitUntilPaused();
  ASSERT_TRUE(AsGroupMember(kUsers, [] { return ReplaceLockFile(0); }));
  Line second(kRoot, 1);
  second.Start();
  const auto b = second.Wait();
  first.Resume();
  const auto a = first.Wait();
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].caption, "Dorvane");
  EXPECT_EQ(b[0].count, "42");
  EXPECT_EQ(a[0].caption, kReplacedBeforeSaving);
  EXPECT_EQ(Count(), 42) << Record();
}

// The same left to chance: 8 hosts of 40 calls while a group writer keeps
// replacing the lock file.  A count lost, or one shown by two calls that
// both said "saved", is never left unsaid.
TEST_F(SharedBoardTest, ALockFileReplacedWhileHeldIsSaidByChance) {
  ASSERT_EQ(::chown(board_.Path().c_str(), kRoot, kUsers), 0);
  ::chmod(board_.Path().c_str(), 0775);
  WriteRecord(0, 0664);
  ASSERT_EQ(::chown(kFile, kRoot, kUsers), 0);
  const pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    if (::setgroups(0, nullptr) != 0 ||
        ::setresgid(kUsers, kUsers, kUsers) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(3);
    }
    for (int round = 0;; ++round) {
      ReplaceLockFile(round % 50);
      ::usleep(20'000);
    }
  }
  std::vector<std::unique_ptr<Line>> lines;
  for (int i = 0; i < 8; ++i) {
    lines.push_back(std::make_unique<Line>(kRoot, 40));
    lines.back()->Start();
  }
  long saved = 0, said = 0; // said: that the lock file was replaced
  std::vector<std::string> plain;
  for (auto &line : lines) {
    for (const Shown &shown : line->Wait()) {
      saved += shown.caption.find("count saved") != std::string::npos ||
               shown.caption == "Dorvane";
      said += shown.caption.find("it was replaced while this call held it") !=
              std::string::npos;
      if (shown.caption == "Dorvane") {
        plain.push_back(shown.count);
      }
    }
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  const long lost = saved - Count();
  const std::size_t twice =
      plain.size() - std::set<std::string>(plain.begin(), plain.end()).size();
  EXPECT_TRUE((lost == 0 && twice == 0) || said > 0)
      << lost << " counts lost and " << twice
      << " shown twice, and no call said the lock file was replaced";
}

TEST_F(SharedBoardTest, ALockFileWithAnotherNameIsNotTaken) {
  Sticky();
  WriteRecord(41, 0644);
  ASSERT_TRUE(AsUser(kNobody, [] {
    std::ofstream("victim") << "nobody's own data\n";
    return ::link("victim", kLock) == 0;
  }));
  Line root(kRoot, 1);
  root.Start();
  const auto shown = root.Wait();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Dorvane: call count not saved: "
                              "call_cnt.cfg.lock: it has other hard links");
  EXPECT_EQ(BoardDirectory::Read("victim"), "nobody's own data\n");
  EXPECT_EQ(Count(), 41);
}

// Fault: one who may only read the record cannot hold its lock: the lock
// file lets in exactly the record's writers.
TEST_F(SharedBoardTest, AMereReaderCannotOpenTheLockFile) {
  Sticky();
  for (const bool old_lock_file : {false, true}) {
    std::error_code ec;
    fs::remove(kLock, ec);
    WriteRecord(41, 0644);
    if (old_lock_file) {
      BoardDirectory::Write(kLock, ""); // as earlier versions made it
      ::chmod(kLock, 0644);
    }
    Line root(kRoot, 1);
    root.Start();
    ASSERT_EQ(root.Wait().size(), 1u);
    EXPECT_EQ(Count(), 42);
    EXPECT_FALSE(AsUser(kNobody, [] {
      return ::open(kLock, O_RDONLY) >= 0 || errno != EACCES;
    })) << (old_lock_file ? "an old lock file" : "a new lock file");
    EXPECT_TRUE(AsUser(kNobody, [] { return ::open(kFile, O_RDONLY) >= 0; }))
        << "the record stays readable";
  }
}

// Fault: nothing of another user's is removed, whatever names the lock
// file holds and whatever lies about.
TEST_F(SharedBoardTest, NothingOfAnotherUserIsRemoved) {
  struct Setting {
    const char *what;
    void (SharedBoardTest::*make)();
  };
  for (const Setting &setting :
       {Setting{"sticky", &SharedBoardTest::Sticky},
        Setting{"nobody's", &SharedBoardTest::OwnedByNobody}}) {
    (this->*setting.make)();
    for (const char *name : {"call_cnt.cfg.lock", "call_cnt.cfg.tmp",
                             "call_cnt.cfg.tmp-host-1-0", "call_cnt.cfg.a"}) {
      std::error_code ec;
      fs::remove(name, ec);
    }
    WriteRecord(41, 0666);
    ASSERT_TRUE(AsUser(kNobody, [] {
      std::ofstream("call_cnt.cfg.tmp") << "nobody's";
      std::ofstream("call_cnt.cfg.tmp-host-1-0") << "nobody's";
      return true;
    }));
    for (int call = 0; call < 2; ++call) {
      Line root(kRoot, 1);
      root.Start();
      ASSERT_EQ(root.Wait().size(), 1u);
      // The second time, beside a lock file that names nobody's file.
      ASSERT_TRUE(AsUser(kNobody,
                         [] {
                           std::ofstream(kLock)
                               << "call_cnt.cfg.tmp-host-1-0\n";
                           return true;
                         }) ||
                  call == 1);
    }
    EXPECT_EQ(BoardDirectory::Read("call_cnt.cfg.tmp"), "nobody's")
        << setting.what;
    EXPECT_EQ(BoardDirectory::Read("call_cnt.cfg.tmp-host-1-0"), "nobody's")
        << setting.what;
  }
}

// What `name` is (its type, inode, mode, owner and, for a regular file or
// a link, what it holds), to tell that a call left it as it was.
std::string Looked(const char *name) {
  struct stat st {};
  if (::lstat(name, &st) != 0) {
    return "(none)";
  }
  std::string what = std::to_string(st.st_mode) + ":" +
                     std::to_string(st.st_ino) + ":" +
                     std::to_string(st.st_uid);
  if (S_ISREG(st.st_mode)) {
    what += ":" + BoardDirectory::Read(name).value_or("?");
  } else if (S_ISLNK(st.st_mode)) {
    what += ":" + fs::read_symlink(name).string();
  }
  return what;
}

// Makes a socket at `name`, left there when the process ends.
bool Socket(const char *name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name);
  return fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address),
                           sizeof address) == 0;
}

// Fault: no name another user may take stops a save.  Whatever nobody puts
// at the new file's name (which is free between calls) is left as it is,
// the record is written in place under the lock instead, and the caption
// names what was in the way.
TEST_F(SharedBoardTest, NothingPlantedAtTheNewFilesNameStopsASave) {
  const char *const kNew = "call_cnt.cfg.tmp";
  struct Kind {
    const char *what;
    std::function<bool()> plant; // run as nobody
    const char *said;
  };
  const Kind kinds[] = {
      {"a FIFO", [=] { return ::mkfifo(kNew, 0666) == 0; },
       "it is not a regular file"},
      {"a directory", [=] { return ::mkdir(kNew, 0777) == 0; },
       "it is not a regular file"},
      {"a socket", [=] { return Socket(kNew); }, "it is not a regular file"},
      {"a link to the record", [=] { return ::symlink(kFile, kNew) == 0; },
       "it is a symbolic link"},
      {"a link to nowhere", [=] { return ::symlink("nowhere", kNew) == 0; },
       "it is a symbolic link"},
      {"a link to a directory", [=] { return ::symlink("/", kNew) == 0; },
       "it is a symbolic link"},
      {"nobody's file",
       [=] {
         std::ofstream(kNew) << "nobody's";
         return true;
       },
       "it belongs to another user"},
      {"a hard link to nobody's file",
       [=] {
         std::ofstream("nobodys") << "nobody's";
         return ::link("nobodys", kNew) == 0;
       },
       "it belongs to another user"},
  };
  struct Board {
    const char *what;
    void (SharedBoardTest::*make)();
    bool record;
  };
  const Board boards[] = {
      {"sticky", &SharedBoardTest::Sticky, true},
      {"sticky, no record yet", &SharedBoardTest::Sticky, false},
      {"nobody's", &SharedBoardTest::OwnedByNobody, true},
      {"nobody's, no record yet", &SharedBoardTest::OwnedByNobody, false},
  };
  for (const Board &board : boards) {
    (this->*board.make)();
    for (const Kind &kind : kinds) {
      const std::string what =
          std::string(kind.what) + " on a " + board.what + " board";
      for (const char *name : {kFile, kLock, kNew, "nobodys"}) {
        std::error_code ec;
        fs::remove(name, ec);
      }
      if (board.record) {
        WriteRecord(41, 0644); // root's: nobody may not write it
      }
      ASSERT_TRUE(AsUser(kNobody, kind.plant)) << what;
      const std::string planted = Looked(kNew);
      for (int call = 1; call <= 2; ++call) {
        Line root(kRoot, 1);
        root.Start();
        const auto shown = root.Wait();
        ASSERT_EQ(shown.size(), 1u) << what;
        const long expected = (board.record ? 41 : 0) + call;
        EXPECT_EQ(shown[0].count, std::to_string(expected)) << what;
        EXPECT_EQ(shown[0].caption,
                  std::string("Dorvane: call count saved, but "
                              "call_cnt.cfg.tmp: ") +
                      kind.said + "; the record was written in place instead")
            << what;
        EXPECT_THAT(Record(),
                    ::testing::StartsWith(std::to_string(expected) + ",\"Root"))
            << what;
      }
      EXPECT_EQ(Looked(kNew), planted) << what << ": left as it was";
      struct stat st {};
      ASSERT_EQ(::lstat(kFile, &st), 0) << what;
      EXPECT_TRUE(S_ISREG(st.st_mode)) << what;
    }
  }
}

// Fault: a link of the directory's owner (nobody) never steers root to a
// file nobody does not own, and no lock file is made where nobody could
// not make one.
TEST_F(SharedBoardTest, ALinkOfAnotherUserLeadsOnlyToThatUsersFile) {
  const fs::path outside = board_.Path().string() + "-outside";
  struct Removed {
    fs::path path;
    ~Removed() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } removed{outside};
  fs::create_directories(outside / "root-only");
  ::chmod(outside.c_str(), 0755);
  ::chmod((outside / "root-only").c_str(), 0700);
  BoardDirectory::Write((outside / "root-only" / "passwd").string(),
                        "root:x:0:0:the secret line\n");
  // nobody's file in root's own directory, which nobody may not enter.
  BoardDirectory::Write((outside / "root-only" / "nobodys.cfg").string(),
                        "41,\"the secret caller\"");
  ASSERT_EQ(::chown((outside / "root-only" / "nobodys.cfg").c_str(), kNobody,
                    kNogroup),
            0);
  fs::create_directories(outside / "nobodys");
  BoardDirectory::Write((outside / "nobodys" / "shared.cfg").string(),
                        "41,\"Caller A\"");
  ASSERT_EQ(
      ::chown((outside / "nobodys" / "shared.cfg").c_str(), kNobody, kNogroup),
      0);
  ::chmod((outside / "nobodys").c_str(), 0755); // root's; nobody may not write
  OwnedByNobody();
  struct Case {
    const char *what;
    fs::path target;
    const char *count;
  };
  const Case cases[] = {
      {"a root-only file", outside / "root-only" / "passwd", ""},
      {"nobody's file where nobody may not go",
       outside / "root-only" / "nobodys.cfg", ""},
      {"nobody's file in a directory nobody may not write",
       outside / "nobodys" / "shared.cfg", "42"},
  };
  for (const Case &c : cases) {
    std::error_code ec;
    fs::remove(kFile, ec);
    fs::remove(kLock, ec);
    ASSERT_TRUE(AsUser(
        kNobody, [&] { return ::symlink(c.target.c_str(), kFile) == 0; }));
    Line root(kRoot, 1);
    root.Start();
    const auto shown = root.Wait();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].count, c.count) << c.what;
    EXPECT_FALSE(fs::exists(c.target.string() + ".lock")) << c.what;
    EXPECT_FALSE(fs::exists(c.target.string() + ".tmp")) << c.what;
  }
  EXPECT_EQ(BoardDirectory::Read((outside / "root-only" / "passwd").string()),
            "root:x:0:0:the secret line\n");
  EXPECT_EQ(
      BoardDirectory::Read((outside / "root-only" / "nobodys.cfg").string()),
      "41,\"the secret caller\"");
  // Written in place, as nobody's own lines would.
  EXPECT_THAT(
      BoardDirectory::Read((outside / "nobodys" / "shared.cfg").string()),
      ::testing::Optional(::testing::StartsWith("42,")));
  struct stat st {};
  ASSERT_EQ(::stat((outside / "nobodys" / "shared.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
}

} // namespace
