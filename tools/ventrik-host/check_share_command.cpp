// "check-share": whether a directory, a network share above all, carries
// what the call counter's record update relies on.  Run on one host, or on
// several at once against the same directory (--hosts), it works in a
// scratch directory of its own inside DIR, never on a board's record:
// exclusive create, fsync, rename over a file, a lock between processes,
// and rounds of the record update itself, each under the lock, which show
// whether locks hold between hosts and whether a host that takes the lock
// sees the latest record (close-to-open consistency).
#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/platform_file_system.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"

namespace ventrik_host {
namespace {

namespace fsys = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kCommand[] = "check-share";
// The name is fixed because hosts that check together share nothing but DIR: each one has to
// arrive at the same directory to find the files of the others.
const char kScratch[] = "ventrik-check-share";
// As long as a call waits for the lock.
constexpr std::chrono::milliseconds kLockWait{10'000};
// How long a host waits for the others to come and to finish.
constexpr std::chrono::seconds kMeetWait{60};

struct CheckShareOptions {
  std::string directory;
  unsigned hosts = 1;
  unsigned rounds = 100;
};

// What one check found: nothing when it passed.
struct Finding {
  // Has to equal one of the names listed in Print, which puts a finding under its check by
  // comparing the two strings.
  std::string check;
  std::string failure;
};

// Runs the checks in a fixed order and gathers what fails as findings. Hosts talk only through
// files in the scratch directory: "host-" says a host has come, "ready-" that its own rounds are
// made, "done-" how many updates it saved, "left-" that it is finished. Each name ends in me_, so
// a host counts the others by counting names with a prefix. Open must succeed before Run, and
// Leave comes last because it may delete the directory.
class ShareCheck {
public:
  ShareCheck(files::FileSystem &fs, const CheckShareOptions &options)
      : fs_(fs), options_(options) {}
  // place_ holds the directory handle that Open obtained, and this is where it is closed. Copying
  // is forbidden below so that two objects cannot close the same handle.
  ~ShareCheck() { fs_.Close(place_.directory); }
  ShareCheck(const ShareCheck &) = delete;
  ShareCheck &operator=(const ShareCheck &) = delete;

  // 0, or the exit status after saying why the directory cannot be used.
  int Open(const fsys::path &scratch);
  void Run();
  // A single finding of whatever kind makes the directory unfit, even one that only says the other
  // hosts did not come in time.
  bool Fit() const;
  void Print(std::ostream &out) const;
  // Removes the scratch directory once every host that checked is done.
  void Leave(const fsys::path &scratch);

private:
  // Records a failure without stopping anything: the check that calls this decides whether to go
  // on, and the later checks run all the same.
  void Say(const std::string &check, const std::string &failure) {
    findings_.push_back({check, failure});
  }
  // The scratch directory with another file name in place of the record's. The copy uses the same
  // directory handle as place_, so it must not be closed.
  files::Place At(const std::string &name) const;
  bool WriteNew(const std::string &name, const std::string &contents,
                std::string &failure);
  // On false, `error` tells a missing file (kMissing) from one that could not be read. Callers
  // rely on that difference: a missing record is a normal start, and a missing source is what a
  // rename should leave.
  bool ReadAll(const std::string &name, std::string &contents,
               files::Error &error);
  void CheckExclusiveCreate();
  void CheckRename();
  void CheckProcessLock();
  files::Error OpenLockFile(const std::string &name, files::Handle &file,
                            bool &created);
  files::Error LockFile(files::Handle file, std::chrono::milliseconds wait) {
    return fs_.Lock(file, wait, files::LockKind::kExclusive);
  }
  void Register();
  bool Meet(const std::string &prefix, std::size_t count);
  void RunRounds();
  bool Round(std::string &failure);
  void CheckTotal();
  std::vector<std::string> Names(const std::string &prefix) const;

  files::FileSystem &fs_;
  // Only a reference, so the options must outlive the check.
  const CheckShareOptions &options_;
  fsys::path scratch_;
  files::Place place_; // the scratch directory and its record
  std::string me_;     // this host and process, as in temporary names
  std::vector<Finding> findings_;
  // The rounds: this host's own, the last count it wrote, what it saw.
  unsigned done_ = 0;
  // 0 until the first successful round. The record's count should only grow, so a lower count read
  // later under the lock is a stale one.
  std::uint64_t last_written_ = 0;
  unsigned older_than_own_ = 0;
  // Stays 0 when a host runs alone; with several hosts, CheckTotal takes 0 as a sign that they did
  // not really share a record.
  unsigned others_seen_ = 0;
  unsigned overlaps_ = 0;
};

// This host and process, as a part of a file name.
std::string HostAndProcess() {
  std::string host;
#ifdef _WIN32
  const char *name = std::getenv("COMPUTERNAME");
  host = name != nullptr ? name : "";
  const unsigned long process = static_cast<unsigned long>(::_getpid());
#else
  // Zeroed, and one byte is kept back in the call below, so the name ends in a null even if it
  // fills the buffer.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) == 0) {
    host = name;
  }
  const unsigned long process = static_cast<unsigned long>(::getpid());
#endif
  // Cut to 64 characters to keep the file names built from it short.
  host = host.substr(0, 64);
  // The name becomes part of file names, so a character that is not a letter, digit, dot, dash or
  // underscore is replaced: "my host" with process 4211 gives "my_host-4211".
  for (char &c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' &&
        c != '_') {
      c = '_';
    }
  }
  return (host.empty() ? std::string("host") : host) + "-" +
         std::to_string(process);
}

std::vector<std::string> ShareCheck::Names(const std::string &prefix) const {
  std::vector<std::string> names;
  std::error_code error;
  // An error ends the walk early and gives a shorter list. To the callers that looks like hosts
  // that have not come yet, so Meet simply looks again until its deadline.
  for (fsys::directory_iterator entry(scratch_, error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

files::Place ShareCheck::At(const std::string &name) const {
  files::Place place = place_;
  place.name = name;
  return place;
}

int ShareCheck::Open(const fsys::path &scratch) {
  std::error_code error;
  // A directory that is already there is no error for this call, so hosts may arrive in whatever
  // order and share the one that came first.
  fsys::create_directory(scratch, error);
  // Made by another host a moment ago: a share may take a while to show
  // it here.
  for (int look = 0; error && look < 50; ++look) {
    // 50 looks 50 ms apart give the share about 2.5 s to show the directory.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    error.clear();
    // Something that is not a directory has to leave an error behind, or the loop would end as if
    // the directory had been found.
    if (!fsys::is_directory(scratch, error) && !error) {
      error = std::make_error_code(std::errc::not_a_directory);
    }
  }
  if (error) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                "cannot make " + scratch.string() + ": " + error.message());
  }
  // Gives place_ its directory handle and the name "record", which the rounds use for reading and
  // replacing. The file itself first appears when a round renames one to that name.
  const files::Error found = fs_.Find((scratch / "record").string(), place_);
  if (found != files::Error::kNone) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                scratch.string() + ": " + files::ErrorText(found));
  }
  scratch_ = scratch;
  me_ = HostAndProcess();
  return 0;
}

// Creates, writes, syncs and closes, in that order, and reports the first step that failed. The
// create is exclusive, so a name can be used again only after its file was renamed away or
// removed.
bool ShareCheck::WriteNew(const std::string &name, const std::string &contents,
                          std::string &failure) {
  files::Handle file = files::kNoFile;
  files::Error error =
      fs_.CreateExclusive(place_, name, files::FileSystem::kUsualMode, file);
  if (error != files::Error::kNone) {
    failure = "creating " + name + ": " + files::ErrorText(error);
    return false;
  }
  error = fs_.Write(file, contents.data(), contents.size());
  // Kept apart from `error`, which the sync overwrites, so that the message can name the step:
  // "writing" if the write failed, "fsync of" if the sync did.
  const bool written = error == files::Error::kNone;
  if (written) {
    error = fs_.Sync(file);
  }
  // Closed on the failing paths too. A failed close counts as a failure of its own, but does not
  // hide an earlier error.
  const files::Error closed = fs_.Close(file);
  if (error == files::Error::kNone && closed != files::Error::kNone) {
    failure = "closing " + name + ": " + files::ErrorText(closed);
    return false;
  }
  if (error != files::Error::kNone) {
    failure = std::string(written ? "fsync of " : "writing ") + name + ": " +
              files::ErrorText(error);
    return false;
  }
  return true;
}

bool ShareCheck::ReadAll(const std::string &name, std::string &contents,
                         files::Error &error) {
  files::OpenFile file;
  // Opened by name on each call, so that a file renamed into place since the last read is the one
  // that gets read.
  error = fs_.Open(place_, name, file);
  if (error != files::Error::kNone) {
    return false;
  }
  contents.clear();
  char buffer[256];
  for (;;) {
    std::size_t n = 0;
    error = fs_.Read(file.file, buffer, sizeof buffer, n);
    if (error != files::Error::kNone || n == 0 || contents.size() > 4096) {
      break;
    }
    contents.append(buffer, n);
  }
  fs_.Close(file.file);
  return error == files::Error::kNone;
}

void ShareCheck::CheckExclusiveCreate() {
  const char *const check = "exclusive create and fsync";
  // CheckRename renames over this same file, which is why it is left in place here and why this
  // check runs first.
  const std::string name = "probe-" + me_;
  std::string failure;
  if (!WriteNew(name, "probe\n", failure)) {
    Say(check, failure);
    return;
  }
  files::Handle again = files::kNoFile;
  const files::Error error =
      fs_.CreateExclusive(place_, name, files::FileSystem::kUsualMode, again);
  // kExists is the only passing answer. Success means two hosts could both believe they made the
  // file; another error means a caller could not tell "taken" from "broken".
  if (error == files::Error::kNone) {
    fs_.Close(again);
    Say(check, "a second exclusive create of " + name + " succeeded");
  } else if (error != files::Error::kExists) {
    Say(check, "a second exclusive create of " + name + ": " +
                   files::ErrorText(error) + " rather than \"exists\"");
  }
  // A new name lives in the directory, not in the file, so syncing the file in WriteNew does not
  // cover it.
  const files::Error synced = fs_.SyncDirectory(place_);
  if (synced != files::Error::kNone) {
    Say(check,
        std::string("fsync of the directory: ") + files::ErrorText(synced));
  }
}

void ShareCheck::CheckRename() {
  const char *const check = "rename over a file";
  const std::string target = "probe-" + me_;
  const std::string source = "probe-new-" + me_;
  std::string failure;
  if (!WriteNew(source, "new\n", failure)) {
    Say(check, failure);
    return;
  }
  // Replace renames the source over the name its place carries, so At puts the probe file there
  // instead of the record.
  const files::Error error = fs_.Replace(At(target), source);
  if (error != files::Error::kNone) {
    Say(check, "renaming " + source + " over " + target + ": " +
                   files::ErrorText(error));
    fs_.Remove(place_, source, files::kNoOwner);
    return;
  }
  std::string contents;
  files::Error read_error = files::Error::kNone;
  if (!ReadAll(target, contents, read_error) || contents != "new\n") {
    Say(check, target + " does not hold what was renamed over it");
  }
  // The old name must give exactly kMissing. A read that works, or one that fails for another
  // reason, both count as a failed rename.
  if (ReadAll(source, contents, read_error) ||
      read_error != files::Error::kMissing) {
    Say(check, source + " is still there after it was renamed");
  }
}

files::Error ShareCheck::OpenLockFile(const std::string &name,
                                      files::Handle &file, bool &created) {
  files::OpenFile opened;
  const files::Error error = fs_.OpenOrCreate(place_, name, opened, created);
  file = opened.file;
  return error;
}

// Whether a lock another process holds keeps this one out, and is let go
// when that process ends.  Windows: two handles of this process, which the
// system's locks keep apart just the same.
void ShareCheck::CheckProcessLock() {
  const char *const check = "a lock between two processes";
  const std::string name = "lock";
  // Opened but not locked yet: the other holder takes the lock first, and this handle then tries
  // to get past it.
  files::Handle mine = files::kNoFile;
  bool created = false;
  files::Error error = OpenLockFile(name, mine, created);
  if (error != files::Error::kNone) {
    Say(check, name + ": " + files::ErrorText(error));
    return;
  }
#ifdef _WIN32
  files::Handle other = files::kNoFile;
  error = OpenLockFile(name, other, created);
  if (error == files::Error::kNone) {
    error = LockFile(other, kLockWait);
  }
  if (error != files::Error::kNone) {
    Say(check, "the first holder: " + std::string(files::ErrorText(error)));
    fs_.Close(other);
    fs_.Close(mine);
    return;
  }
  // No wait, since the other handle holds the lock at this moment and the only right answer is
  // kBusy.
  error = LockFile(mine, std::chrono::milliseconds(0));
  fs_.Close(other);
#else
  // One pipe brings the child's answer, 'y' once it has the lock. The other is never written to:
  // the child blocks reading it until this process closes its end or dies.
  int to_child[2], from_child[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) {
    Say(check, "no pipe for a second process");
    fs_.Close(mine);
    return;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // The child holds the lock until told to go, or until this process
    // ends.
    ::close(to_child[1]);
    ::close(from_child[0]);
    // The child opens the lock file itself, so that the lock is held through a handle of its own
    // and goes when it exits.
    files::Handle its = files::kNoFile;
    bool made = false;
    char answer = 'n';
    if (OpenLockFile(name, its, made) == files::Error::kNone &&
        LockFile(its, kLockWait) == files::Error::kNone) {
      answer = 'y';
    }
    (void)!::write(from_child[1], &answer, 1);
    (void)!::read(to_child[0], &answer, 1);
    ::_exit(0);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // Stays 'n' if the fork failed or the child died without answering, so both cases end as "could
  // not take the lock".
  char answer = 'n';
  if (child < 0 || ::read(from_child[0], &answer, 1) != 1 || answer != 'y') {
    Say(check, "a second process could not take the lock");
    error = files::Error::kFailed;
  } else {
    error = LockFile(mine, std::chrono::milliseconds(0));
  }
  ::close(to_child[1]); // the child goes
  ::close(from_child[0]);
  // Waiting for the child to end means its handle is closed before the lock is tried again below;
  // otherwise a slow exit could look like a lock that was not let go.
  if (child > 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  if (answer != 'y') {
    fs_.Close(mine);
    return;
  }
#endif
  // Getting the lock here means it keeps nobody out. kBusy is the good answer, and the second half
  // follows: with the holder gone, the lock must be obtainable within kLockWait.
  if (error == files::Error::kNone) {
    Say(check, "the lock was taken while another process held it");
  } else if (error != files::Error::kBusy) {
    Say(check, std::string("taking a held lock: ") + files::ErrorText(error));
  } else {
    error = LockFile(mine, kLockWait);
    if (error != files::Error::kNone) {
      Say(check, std::string("the lock was not let go when its holder "
                             "went: ") +
                     files::ErrorText(error));
    }
  }
  fs_.Close(mine);
}

void ShareCheck::Register() {
  std::string failure;
  // From here on the other hosts count this one, and they wait for its "ready-" and "done-" files
  // as well.
  if (!WriteNew("host-" + me_, me_ + "\n", failure)) {
    Say("meeting the other hosts", failure);
  }
}

// Waits until `count` files start with `prefix`.
bool ShareCheck::Meet(const std::string &prefix, std::size_t count) {
  const auto deadline = Clock::now() + kMeetWait;
  // More files than asked for also satisfy this. The names are counted before the clock is looked
  // at, so files that are there already are found at once.
  while (Names(prefix).size() < count) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// One update of the scratch record as a call makes it: the lock, the
// record opened by name and read, a new record renamed over it.
bool ShareCheck::Round(std::string &failure) {
  files::Handle lock = files::kNoFile;
  bool created = false;
  // The same lock file for all hosts. It is held until the close at the end of the round, so that
  // reading the record and replacing it form one step.
  files::Error error = OpenLockFile("lock", lock, created);
  if (error == files::Error::kNone) {
    error = LockFile(lock, kLockWait);
  }
  if (error != files::Error::kNone) {
    failure = std::string("taking the lock: ") + files::ErrorText(error);
    fs_.Close(lock);
    return false;
  }
  // Nobody else may be inside while this host holds the lock.
  files::Handle inside = files::kNoFile;
  // A second witness beside the lock: the file is made on entry and removed before the lock is let
  // go, so finding it on entry means that somebody else is inside.
  const bool alone =
      fs_.CreateExclusive(place_, "inside", files::FileSystem::kUsualMode,
                          inside) == files::Error::kNone;
  if (alone) {
    fs_.Close(inside);
  } else {
    ++overlaps_;
  }
  std::string contents;
  std::uint64_t count = 0;
  // A record reads like "7 box-4211\n": the count, a space, then who wrote it. With no record yet
  // the count stays 0, and the first update writes 1.
  if (ReadAll(place_.name, contents, error)) {
    count = std::strtoull(contents.c_str(), nullptr, 10);
    const std::string writer = contents.substr(contents.find(' ') + 1);
    if (writer != me_ + "\n") {
      ++others_seen_;
    }
  } else if (error != files::Error::kMissing) {
    failure = std::string("reading the record: ") + files::ErrorText(error);
  }
  // If this host wrote 12 and now reads 11, it was given an old copy. Updates by others can only
  // have raised the count, so they do not trigger this.
  if (count < last_written_) {
    ++older_than_own_;
  }
  bool ok = failure.empty();
  if (ok) {
    const std::string name = "record.tmp-" + me_;
    // Written and synced in full under a name of this host's own before the rename, so that the
    // record's name never points to a half-written file.
    ok = WriteNew(name, std::to_string(count + 1) + " " + me_ + "\n", failure);
    if (ok) {
      error = fs_.Replace(place_, name);
      ok = error == files::Error::kNone;
      if (!ok) {
        failure =
            std::string("replacing the record: ") + files::ErrorText(error);
        fs_.Remove(place_, name, files::kNoOwner);
      }
    }
  }
  if (ok) {
    // Only after the rename succeeded, because CheckTotal expects the record to hold exactly the
    // updates counted in done_.
    last_written_ = count + 1;
    ++done_;
  }
  // Removed only by the host that made it, and while the lock is still held; after the close, the
  // next holder could find the file and count an overlap that never was.
  if (alone) {
    fs_.Remove(place_, "inside", files::kNoOwner);
  }
  fs_.Close(lock);
  return ok;
}

void ShareCheck::RunRounds() {
  const char *const check = "record updates under the lock";
  if (options_.hosts > 1 && !Meet("host-", options_.hosts)) {
    Say("meeting the other hosts",
        "only " + std::to_string(Names("host-").size()) + " of " +
            std::to_string(options_.hosts) + " hosts came within " +
            std::to_string(kMeetWait.count()) + " s");
    return;
  }
  // Every host makes its rounds, and goes on until every other one has
  // made its own too, so that the rounds of all overlap.
  const std::size_t hosts = Names("host-").size();
  const auto deadline = Clock::now() + kMeetWait;
  for (unsigned round = 0;; ++round) {
    // True exactly once, after this host's own rounds. With 100 rounds, indexes 0 to 99 are its
    // own, and from 100 on it continues only to keep the others company.
    if (round == options_.rounds) {
      std::string failure;
      if (!WriteNew("ready-" + me_, "\n", failure)) {
        Say(check, failure);
        break;
      }
    }
    if (round >= options_.rounds && Names("ready-").size() >= hosts) {
      break;
    }
    // The deadline counts only once the own rounds are made, so a slow share or a large --rounds
    // does not cut them short.
    if (round >= options_.rounds && Clock::now() >= deadline) {
      Say("meeting the other hosts", "not every host made its rounds within " +
                                         std::to_string(kMeetWait.count()) +
                                         " s");
      break;
    }
    std::string failure;
    if (!Round(failure)) {
      Say(check, "round " + std::to_string(round + 1) + ": " + failure);
      // From options_.rounds on, the "ready-" file has been written already, and the exclusive
      // create would refuse a second one.
      if (round < options_.rounds) {
        // Said ready all the same, so that no other host waits for it.
        std::string unsaid;
        (void)WriteNew("ready-" + me_, "\n", unsaid);
      }
      break;
    }
    // Room for the others between two rounds.
    if (hosts > 1) {
      // 1, 2 or 3 ms in turn, with the lock free, so that one host does not take it again at once
      // each time.
      std::this_thread::sleep_for(std::chrono::milliseconds(1 + round % 3));
    }
  }
  if (overlaps_ > 0) {
    Say("a lock between hosts",
        std::to_string(overlaps_) + " of " + std::to_string(done_) +
            " rounds found another holder inside the lock");
  }
  if (older_than_own_ > 0) {
    Say("the latest record after taking the lock",
        std::to_string(older_than_own_) + " of " + std::to_string(done_) +
            " reads gave a record older than this host's own last one");
  }
  std::string failure;
  // Written after a failed round too: the updates saved before it are in the record and belong in
  // the total, and the other hosts wait for this file.
  if (!WriteNew("done-" + me_, std::to_string(done_) + "\n", failure)) {
    Say(check, failure);
  }
}

// Once every host is done: the record must hold every update of every
// host.  One lost means a host read an old record under the lock.
void ShareCheck::CheckTotal() {
  const char *const check = "the latest record after taking the lock";
  const std::size_t hosts = Names("host-").size();
  // The record is compared only when no host updates it any more, since a round made after the sum
  // was taken would look like a wrong count.
  if (!Meet("done-", hosts)) {
    Say(check, "not every host finished within " +
                   std::to_string(kMeetWait.count()) + " s");
    return;
  }
  std::uint64_t total = 0;
  // With two hosts that saved 100 and 103 updates the total is 203, and the record must say 203.
  // If both once read 41 and both wrote 42, it ends one short.
  for (const std::string &name : Names("done-")) {
    std::string contents;
    files::Error error = files::Error::kNone;
    if (ReadAll(name, contents, error)) {
      total += std::strtoull(contents.c_str(), nullptr, 10);
    }
  }
  files::Handle lock = files::kNoFile;
  bool created = false;
  std::string contents;
  files::Error error = OpenLockFile("lock", lock, created);
  if (error == files::Error::kNone) {
    error = LockFile(lock, kLockWait);
  }
  // The record is read under the lock, as in a round, so that this last read too depends on the
  // share showing the latest version.
  if (error == files::Error::kNone) {
    ReadAll(place_.name, contents, error);
  }
  fs_.Close(lock);
  const std::uint64_t count = std::strtoull(contents.c_str(), nullptr, 10);
  if (error != files::Error::kNone) {
    Say(check, std::string("reading the record at the end: ") +
                   files::ErrorText(error));
  } else if (count != total) {
    Say(check, "the record counts " + std::to_string(count) + " of the " +
                   std::to_string(total) + " updates " + std::to_string(hosts) +
                   " host(s) saved");
  } else if (hosts > 1 && others_seen_ == 0) {
    // The counts agree, yet with several hosts taking turns some round should have read a record
    // written by another. If none did, this host may not have worked on the same record as the
    // rest.
    Say(check, "no round of this host saw another host's record");
  }
}

void ShareCheck::Run() {
  // Each step builds on the one before: the rename needs the probe file, the rounds need this host
  // registered, and the total needs the "done-" files the rounds leave.
  CheckExclusiveCreate();
  CheckRename();
  CheckProcessLock();
  Register();
  RunRounds();
  CheckTotal();
}

bool ShareCheck::Fit() const { return findings_.empty(); }

void ShareCheck::Print(std::ostream &out) const {
  // Both the order of the report and the full list of check names; a finding under a name missing
  // here would make the directory unfit without being shown.
  static const char *const kChecks[] = {
      "exclusive create and fsync",
      "rename over a file",
      "a lock between two processes",
      "meeting the other hosts",
      "record updates under the lock",
      "a lock between hosts",
      "the latest record after taking the lock"};
  out << "Checked as " << hosting::TerminalText(me_) << ", " << done_
      << " rounds";
  if (options_.hosts > 1) {
    out << ", with " << options_.hosts << " hosts at once (" << others_seen_
        << " rounds found another host's record)";
  }
  out << ":\n";
  for (const char *check : kChecks) {
    bool failed = false;
    for (const Finding &finding : findings_) {
      if (finding.check == check) {
        out << "  FAILED  " << check << ": "
            << hosting::TerminalText(finding.failure) << '\n';
        failed = true;
      }
    }
    // With one host these checks have nobody to meet, so "ok" would claim too much and they are
    // shown as not checked.
    const bool between_hosts =
        std::string(check) == "meeting the other hosts" ||
        std::string(check) == "a lock between hosts";
    if (!failed && options_.hosts == 1 && between_hosts) {
      out << "  --      " << check << ": not checked (one host; run the "
          << "check on two at once, with --hosts 2)\n";
    } else if (!failed) {
      out << "  ok      " << check << '\n';
    }
  }
}

void ShareCheck::Leave(const fsys::path &scratch) {
  std::string failure;
  (void)WriteNew("left-" + me_, "\n", failure);
  // With two hosts, the first to leave sees 1 of 2 and goes; the second sees 2 of 2 and deletes
  // the directory, so nobody loses files it still has to read.
  if (Names("left-").size() < Names("host-").size()) {
    return; // the last host to leave removes it all
  }
  std::error_code error;
  fsys::remove_all(scratch, error);
}

int RunCheckShare(const CheckShareOptions &options) {
  std::error_code error;
  if (!fsys::is_directory(options.directory, error)) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                options.directory + ": no directory");
  }
  const fsys::path scratch = fsys::path(options.directory) / kScratch;
  // A host alone must start from an empty directory, as old "host-" files would be counted as
  // hosts to wait for. With several hosts the directory may just have been made by another of
  // them, so it is accepted.
  if (options.hosts == 1 && fsys::exists(scratch, error)) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                scratch.string() +
                    " is there already: another check is running, or one "
                    "was stopped; remove it when none runs");
  }
  ShareCheck check(files::PlatformFileSystem(), options);
  if (const int status = check.Open(scratch); status != 0) {
    return status;
  }
  check.Run();
  check.Print(std::cout);
  const bool fit = check.Fit();
  // After the report, because the outcome of the clean-up has no part in the verdict.
  check.Leave(scratch);
  std::cout << (fit ? "Fit for a board: " : "NOT fit for a board: ")
            << hosting::TerminalText(options.directory)
            << (fit ? " carries every property the call counter relies on.\n"
                    : " lacks what the checks above name; hosts sharing a "
                      "board there would lose or repeat counts.\n");
  return ToInt(fit ? ExitStatus::kDone : ExitStatus::kFailed);
}

} // namespace

Command AddCheckShareCommand(CLI::App &app) {
  // Parsing fills these options after this function has returned, and the returned function reads
  // them later still; its copy of the pointer keeps them alive.
  auto options = std::make_shared<CheckShareOptions>();
  CLI::App *sub = app.add_subcommand(
      kCommand,
      "Check whether a directory (a network share above all) is fit for a "
      "board that several hosts share: locks, exclusive create, rename, "
      "fsync, and that a host taking the lock sees the latest record.");
  sub->add_option("DIR", options->directory,
                  "the directory to check (a board directory, or any other "
                  "on the same share); the check works in a scratch "
                  "directory it makes there and removes")
      ->required();
  // The same number belongs on each host: it sets how many must have come before the rounds start,
  // and 1 also turns on the refusal of a scratch directory that is there already.
  sub->add_option("--hosts", options->hosts,
                  "how many hosts run the check at once on this directory; "
                  "each waits for the others before it starts")
      ->check(CLI::Range(1u, 64u));
  // A minimum, not an exact number: with several hosts, one that finishes early goes on updating
  // until the others have made theirs.
  sub->add_option("--rounds", options->rounds,
                  "updates of the scratch record each host makes")
      ->check(CLI::Range(1u, 100000u));
  sub->footer("Exit status 0: fit for a board; 1: not fit.");
  return {sub, [options] { return RunCheckShare(*options); }};
}

} // namespace ventrik_host
