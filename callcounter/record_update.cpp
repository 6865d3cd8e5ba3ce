// One locked update of a record file shared by processes and machines.
#include "callcounter/record_update.h"

#include <algorithm>
#include <thread>

#include "callcounter/first_text_line.h"
#include "callcounter/record_names.h"

namespace {

// Long enough for a peer that is slow, short enough that a caller does not
// give up on the board.
constexpr std::chrono::milliseconds kDefaultLockWait{10'000};
// Once a wait ran out, the calls of this process wait only this long until
// one gets the lock again: a stuck holder costs one full wait, not one per
// call.
constexpr std::chrono::milliseconds kBriefWait{250};
// Rounds of taking the lock again after its file or the record was
// replaced meanwhile, within the same wait.
constexpr int kLockRounds = 8;
// Between tries to replace a record another program holds open.
constexpr std::chrono::milliseconds kReplacePause{20};
// Between tries to reach a record through a stale handle.
constexpr std::chrono::milliseconds kStalePause{20};
// Permission bits of the others' class, as OtherNamesAllow takes them.
constexpr unsigned kMayRead = 04, kMayWrite = 02;

bool last_wait_ran_out = false;

std::chrono::milliseconds LockWait() {
  const std::chrono::milliseconds wait = RecordLockWait();
  return last_wait_ran_out && kBriefWait < wait ? kBriefWait : wait;
}

} // namespace

std::chrono::milliseconds &RecordLockWait() noexcept {
  static std::chrono::milliseconds wait = kDefaultLockWait;
  return wait;
}

RecordUpdate::RecordUpdate(files::FileSystem &fs, const std::string &path)
    : fs_(fs) {
  try {
    Begin(path);
  } catch (...) {
    // Out of memory: nothing is saved, and nothing may stay open.
    usable_ = false;
    Release();
  }
}

RecordUpdate::~RecordUpdate() { Release(); }

// A stale handle (a network share whose server forgot the file under it,
// as after another client's rename) is not the end: as the share's own
// clients do, the names are looked up again, within the wait.
void RecordUpdate::Begin(const std::string &path) {
  self_ = fs_.Self();
  deadline_ = std::chrono::steady_clock::now() + LockWait();
  for (;;) {
    Attempt(path);
    if (!stale_ || std::chrono::steady_clock::now() >= deadline_) {
      break;
    }
    Release();
    problem_.clear();
    line_.reset();
    unread_ = stale_ = false;
    std::this_thread::sleep_for(kStalePause);
  }
  usable_ = problem_.empty();
  if (waited_out_) {
    last_wait_ran_out = true;
  } else if (usable_) {
    last_wait_ran_out = false;
  }
}

// Finds the record, takes the lock and reads the record once.
void RecordUpdate::Attempt(const std::string &path) {
  const files::Error found = fs_.Find(path, place_);
  if (found != files::Error::kNone) {
    Say(path, found);
    unread_ = found != files::Error::kMissing;
    return;
  }
  NameFilesBeside();
  const files::Error opened = LockAndOpen();
  if (opened == files::Error::kMissing) {
    if (no_lock_file_) {
      Say(DirectoryName(), files::Error::kReadOnly);
    }
  } else if (opened != files::Error::kNone) {
    // Unreadable, or no regular file: never counted over from 1.
    Say(RecordName(), opened);
    unread_ = true;
  } else if (!OtherNamesAllow(kMayRead)) {
    Note(RecordName() + ": " + files::ErrorText(files::Error::kHardLinked) +
         ", and one who may write its directory may not read it");
    unread_ = true;
  } else {
    ReadLine();
  }
}

// A record with other names may be a file of someone else, linked in by
// one who may write the board directory but not that file (where the
// system lets anyone link any file, or on another machine of a share).  It
// is used only as far as everyone who may make names in the directory
// could use it anyway: its owner (ours, root's or the record owner's
// directory), its group (the record's, with the group's bits) and anyone
// (with the others' bits).  `access` holds the others' bits wanted.
bool RecordUpdate::OtherNamesAllow(unsigned access) {
  if (record_.links <= 1) {
    return true;
  }
  files::OpenFile directory;
  if (fs_.DescribeDirectory(place_, directory) != files::Error::kNone) {
    return false;
  }
  const auto grants = [&](unsigned shift) {
    return ((record_.mode >> shift) & access) == access;
  };
  if (grants(0)) {
    return true; // anyone's to use
  }
  const bool owner = directory.owner == self_.user || directory.owner == 0 ||
                     directory.owner == record_.owner;
  const bool group = (directory.mode & 0020) == 0 ||
                     (directory.group == record_.group && grants(3));
  return owner && group && (directory.mode & 0002) == 0;
}

// Takes the lock beside the record and opens the record, keeping out
// writers of every kind; a record that is a trusted link is followed once,
// and the lock taken beside where it leads.  A lock file or record
// replaced meanwhile is let go and taken again.  Answers how opening the
// record went.
files::Error RecordUpdate::LockAndOpen() {
  std::string lock_problem; // why the lock file could not be used
  files::Error error = files::Error::kChanged;
  bool followed = false;
  for (int round = 0; round < kLockRounds && error == files::Error::kChanged;
       ++round) {
    CloseRecordAndLock();
    const result::Result<void> taken = TakeLock();
    lock_problem = taken ? std::string() : taken.error();
    // Even without the lock the record is read for the window: it is only
    // ever replaced whole, so what is read is a whole record.
    error = fs_.Open(place_, place_.name, record_);
    if (error == files::Error::kIsLink && !followed) {
      CloseRecordAndLock();
      error = fs_.FollowLink(place_);
      if (error != files::Error::kNone) {
        return error;
      }
      followed = true;
      NameFilesBeside();
      error = files::Error::kChanged; // the lock beside where it leads
      continue;
    }
    if (error == files::Error::kIsLink) {
      error = files::Error::kUntrustedLink; // made a link meanwhile
    }
    if (error == files::Error::kNone) {
      const result::Result<files::Error> kept =
          KeepOutOtherWriters(!lock_problem.empty());
      // A lock file not to be trusted: the record is read for the window.
      error = kept ? *kept : files::Error::kNone;
      if (!kept) {
        lock_problem = kept.error();
      }
    }
  }
  if (!lock_problem.empty()) {
    Note(lock_problem);
  }
  return error;
}

// Answers why the lock could not be taken; nothing to say when the
// directory may not be written (no_lock_file_).
result::Result<void> RecordUpdate::TakeLock() {
  bool lock_file_new = false;
  files::Error error = files::Error::kChanged;
  for (int round = 0; round < kLockRounds && (error == files::Error::kChanged ||
                                              error == files::Error::kMissing);
       ++round) {
    ReleaseLock();
    error = fs_.OpenOrCreate(place_, LockName(), lock_file_, lock_file_new);
    // A directory that may not be written has no lock file to make: the
    // record itself is locked then, and rewritten in place.  A lock file
    // that is there but may not be used is a failure: the peers that use
    // it would not be kept out.
    no_lock_file_ = error == files::Error::kReadOnly;
    if (error != files::Error::kNone) {
      break;
    }
    lock_ = lock_file_.file;
    error = JudgeBeforeWait();
    if (error != files::Error::kNone) {
      break;
    }
    error = Lock(lock_, files::LockKind::kExclusive);
    if (error == files::Error::kNone) {
      // Replaced or removed while this caller waited: the lock that counts
      // is on the file of that name now.
      error = fs_.SameFile(place_, LockName(), lock_file_);
    }
  }
  if (error == files::Error::kMissing) {
    error = files::Error::kChanged;
  }
  if (error != files::Error::kNone) {
    ReleaseLock();
    stale_ = stale_ || error == files::Error::kStale;
    if (!no_lock_file_) {
      return result::Unexpected(place_.directory_path + LockName() + ": " +
                                files::ErrorText(error));
    }
  }
  return {};
}

// With the lock file held, the record is also locked shared: a writer in
// place that began before the lock file was there holds it exclusively,
// and this waits for it, while mere readers do not stand in the way.
// Without a lock file to hold (a directory that may not be written), the
// record is locked exclusively, and then no lock file may have appeared
// and its name must still lead to it; else kChanged, to go round again.
// A held lock file that is not to be trusted is let go, and said why.
result::Result<files::Error>
RecordUpdate::KeepOutOtherWriters(bool lock_unusable) {
  if (lock_ != files::kNoFile) {
    const files::Error trust = TrustLockFile();
    if (trust != files::Error::kNone) {
      ReleaseLock();
      return result::Unexpected(place_.directory_path + LockName() + ": " +
                                files::ErrorText(trust));
    }
    const files::Error error = Lock(record_.file, files::LockKind::kShared);
    if (error != files::Error::kNone) {
      Say(RecordName(), error);
    }
    return files::Error::kNone;
  }
  if (lock_unusable || !record_.writable) {
    return files::Error::kNone; // read for the window only
  }
  const files::Error error = Lock(record_.file, files::LockKind::kExclusive);
  if (error != files::Error::kNone) {
    Say(RecordName(), error);
    return files::Error::kNone;
  }
  if (fs_.Presence(place_, LockName()) != files::Error::kMissing ||
      fs_.SameFile(place_, place_.name, record_) != files::Error::kNone) {
    return files::Error::kChanged;
  }
  return files::Error::kNone;
}

// A lock file no one trusted made is judged before its wait: whoever made
// it may hold it for good.  This process's own passes at once; another
// user's is judged beside the record as it stands (a link is judged only
// once it is followed, after the wait).
files::Error RecordUpdate::JudgeBeforeWait() {
  if (lock_file_.links == 1 && lock_file_.owner == self_.user) {
    return files::Error::kNone;
  }
  files::OpenFile record;
  const files::Error opened = fs_.Open(place_, place_.name, record);
  if (opened == files::Error::kIsLink) {
    return files::Error::kNone;
  }
  const files::Error judged = JudgeLockFile(record);
  if (opened == files::Error::kNone) {
    fs_.Close(record.file);
  }
  return judged;
}

files::Error RecordUpdate::TrustLockFile() {
  const files::Error judged = JudgeLockFile(record_);
  if (judged == files::Error::kNone) {
    ShareLockFile();
  }
  return judged;
}

// A lock file is trusted as the rule for links has it: another user's is
// taken only from one who could write the record or replace the lock
// file anyway: the record's owner, the directory's owner, anyone when the
// record is anyone's to write, and a member of the record's group (the
// lock file's group is the record's) when the record is the group's to
// write, in a directory that not anyone may write.
files::Error RecordUpdate::JudgeLockFile(const files::OpenFile &record_file) {
  if (lock_file_.links != 1) {
    return files::Error::kHardLinked;
  }
  const std::uint32_t owner = lock_file_.owner;
  const bool record = record_file.file != files::kNoFile;
  if (owner == self_.user || (record && owner == record_file.owner) ||
      (record && (record_file.mode & 0002) != 0)) {
    return files::Error::kNone;
  }
  files::OpenFile directory;
  if (fs_.DescribeDirectory(place_, directory) != files::Error::kNone) {
    return files::Error::kOtherOwner;
  }
  const bool group_writer = record && (record_file.mode & 0020) != 0 &&
                            lock_file_.group == record_file.group &&
                            (directory.mode & 0002) == 0;
  if (owner != directory.owner && !group_writer) {
    return files::Error::kOtherOwner;
  }
  return files::Error::kNone;
}

// Gives the lock file the permissions that let in exactly the record's
// writers, and (where this process may) the record's owner and group.
// Best effort: a lock file this process may not change stays as it is.
void RecordUpdate::ShareLockFile() {
  const unsigned wanted = files::LockFileMode(record_.mode);
  const bool root = self_.user == 0;
  if (record_.file == files::kNoFile || wanted == 0) {
    return;
  }
  if (root && (lock_file_.owner != record_.owner ||
               lock_file_.group != record_.group)) {
    (void)fs_.SetOwner(lock_, record_.owner, record_.group);
  } else if (lock_file_.owner == self_.user &&
             lock_file_.group != record_.group && (wanted & 0060) != 0) {
    (void)fs_.SetOwner(lock_, files::kNoOwner, record_.group);
  }
  if (lock_file_.mode != wanted && (root || lock_file_.owner == self_.user)) {
    (void)fs_.SetMode(lock_, wanted);
  }
}

// Locks `file` within what is left of the wait.
files::Error RecordUpdate::Lock(files::Handle file, files::LockKind kind) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(
      deadline_ - std::chrono::steady_clock::now());
  const files::Error error =
      fs_.Lock(file, std::max(left, std::chrono::milliseconds(0)), kind);
  if (error == files::Error::kBusy) {
    waited_out_ = true;
  }
  return error;
}

// Reads the open record's first line.
void RecordUpdate::ReadLine() {
  const FirstTextLine line = ReadFirstTextLine(fs_, record_);
  switch (line.outcome) {
  case FirstTextLine::Outcome::kRead:
    line_ = line.text;
    break;
  case FirstTextLine::Outcome::kTooLong:
    line_ = line.text;
    Note(RecordName() + ": its first line is longer than " +
         std::to_string(kFirstLineLimit) +
         " bytes, so the record is damaged and left as it is");
    break;
  case FirstTextLine::Outcome::kReadFailed:
    Say(RecordName(), line.error);
    unread_ = true;
    break;
  }
  if (!record_.writable) {
    Say(RecordName(), files::Error::kReadOnly);
  }
}

void RecordUpdate::Save(std::string_view contents) noexcept {
  try {
    if (usable_) {
      if (lock_ == files::kNoFile) {
        RewriteInPlace(contents);
      } else {
        Replace(contents);
      }
    }
  } catch (...) {
  }
  Release();
}

void RecordUpdate::Replace(std::string_view contents) {
  const bool exists = record_.file != files::kNoFile;
  files::Handle file = files::kNoFile;
  files::Error in_the_way = files::Error::kNone;
  files::Error error = CreateNewFile(file, in_the_way);
  if (in_the_way != files::Error::kNone) {
    // Whatever is at the new file's name that is not ours stops no save:
    // the lock is held, so the record is written in place instead.
    if (exists) {
      RewriteInPlace(contents);
    } else {
      CreateInPlace(contents);
    }
    if (saved_) {
      Note(place_.directory_path + NewFileName() + ": " +
           files::ErrorText(in_the_way) +
           "; the record was written in place instead");
    }
    return;
  }
  if (exists && error == files::Error::kNoAccess) {
    // The directory may not be written while the record may: the lock is
    // held, so in place is safe.
    RewriteInPlace(contents);
    return;
  }
  if (error != files::Error::kNone) {
    Say(exists ? RecordName() : DirectoryName(), error);
    return;
  }
  if (exists && !KeepOwner(file)) {
    // The other users who write the record would lose it: in place keeps
    // its owner, group and permissions.
    fs_.Close(file);
    (void)fs_.Remove(place_, NewFileName(), files::kNoOwner);
    RewriteInPlace(contents);
    return;
  }
  // The new file is the record's owner's by now.
  const std::uint32_t new_file_owner = exists ? record_.owner : files::kNoOwner;
  error = WriteNewFile(file, contents);
  if (error == files::Error::kNone && !StillKeptOut(exists)) {
    (void)fs_.Remove(place_, NewFileName(), new_file_owner);
    return;
  }
  if (error == files::Error::kNone) {
    error = PutNewFileInPlace();
  }
  if (error == files::Error::kInUse) {
    // Still held open: written in place under the lock instead.
    (void)fs_.Remove(place_, NewFileName(), new_file_owner);
    RewriteInPlace(contents);
    return;
  }
  if (error != files::Error::kNone) {
    (void)fs_.Remove(place_, NewFileName(), new_file_owner);
    Say(RecordName(), error);
    return;
  }
  saved_ = true;
  AfterReplace();
}

// Makes the new file, empty, with the record's permissions.  A file of that
// name is what a writer killed under the lock left; it is removed when this
// process's user or the record's owner made it.  Anything else there (a
// file of another user, a link, a directory, a FIFO, a socket) is another
// user's and stays: `in_the_way` then says what it is.
files::Error RecordUpdate::CreateNewFile(files::Handle &file,
                                         files::Error &in_the_way) {
  const bool exists = record_.file != files::kNoFile;
  const unsigned mode = exists ? record_.mode : files::FileSystem::kUsualMode;
  const std::string &name = NewFileName();
  files::Error error = fs_.CreateExclusive(place_, name, mode, file);
  if (error != files::Error::kExists) {
    return error;
  }
  error = fs_.Remove(place_, name, exists ? record_.owner : files::kNoOwner);
  if (error != files::Error::kNone && error != files::Error::kMissing) {
    in_the_way = error;
    return error;
  }
  error = fs_.CreateExclusive(place_, name, mode, file);
  if (error == files::Error::kExists) {
    in_the_way = error; // put there again meanwhile
  }
  return error;
}

// Gives the new file the record's owner and group, where they are not this
// process's; false when that may not be done.
bool RecordUpdate::KeepOwner(files::Handle file) {
  if (record_.owner == self_.user && record_.group == self_.group) {
    return true;
  }
  return fs_.SetOwner(file,
                      record_.owner == self_.user ? files::kNoOwner
                                                  : record_.owner,
                      record_.group) == files::Error::kNone;
}

// Writes the new record and makes sure it is on the device.
files::Error RecordUpdate::WriteNewFile(files::Handle file,
                                        std::string_view contents) {
  files::Error error = fs_.Write(file, contents.data(), contents.size());
  if (error == files::Error::kNone) {
    error = fs_.Sync(file);
  }
  const files::Error closed = fs_.Close(file);
  if (error == files::Error::kNone) {
    error = closed;
  }
  return error;
}

// Another program holding the record open may keep it from being replaced
// (Windows): tried again within the wait, then kInUse.
files::Error RecordUpdate::PutNewFileInPlace() {
  // Closed first: Windows does not replace a file that is open.
  fs_.Close(record_.file);
  record_.file = files::kNoFile;
  for (;;) {
    const files::Error error = fs_.Replace(place_, NewFileName());
    if (error != files::Error::kInUse ||
        std::chrono::steady_clock::now() >= deadline_) {
      return error;
    }
    std::this_thread::sleep_for(kReplacePause);
  }
}

// Whether the lock still keeps every other writer out, right before the
// new record goes in place: the lock file's name must still lead to the
// file this call locked (one renamed away and made anew lets a caller in
// beside this one), and the record's name to the record that was read (or
// to none).  Otherwise it says why, and nothing is to be saved.
bool RecordUpdate::StillKeptOut(bool record_exists) {
  if (!LockStillHeld()) {
    return false;
  }
  const files::Error error = record_exists
                                 ? fs_.SameFile(place_, place_.name, record_)
                                 : fs_.Presence(place_, place_.name);
  if (error == (record_exists ? files::Error::kNone : files::Error::kMissing)) {
    return true;
  }
  if (error == files::Error::kChanged || error == files::Error::kMissing ||
      error == files::Error::kExists) {
    Note(RecordName() +
         ": another caller saved it while this call held the lock");
  } else {
    Say(RecordName(), error);
  }
  return false;
}

// Whether the lock file's name still leads to the file this call locked;
// otherwise it says so, and nothing is to be saved.
bool RecordUpdate::LockStillHeld() {
  if (LockStillNamed()) {
    return true;
  }
  Note(place_.directory_path + LockName() +
       ": it was replaced while this call held it, so another caller may be "
       "counting from the same record");
  return false;
}

// Whether the lock file's name still leads to the file this call locked
// (true when the record itself is what is locked).
bool RecordUpdate::LockStillNamed() {
  return lock_ == files::kNoFile ||
         fs_.SameFile(place_, LockName(), lock_file_) == files::Error::kNone;
}

// Once the record is saved: a lock file replaced meanwhile may have let
// another caller count from the same record as this one.
void RecordUpdate::CheckLockAfterSaving() {
  if (!LockStillNamed()) {
    Note(place_.directory_path + LockName() +
         ": it was replaced while this call held it, so another caller may "
         "have counted from the same record and a count may be lost");
  }
}

// The lock goes before the directory is synced: the next caller may read
// the new record at once, this caller's window still waits for its own
// sync, and a later caller's sync covers this rename too.
void RecordUpdate::AfterReplace() {
  CheckLockAfterSaving();
  ReleaseLock();
  const files::Error error = fs_.SyncDirectory(place_);
  if (error != files::Error::kNone) {
    Note(DirectoryName() + ": the new record may not survive a power loss (" +
         files::ErrorText(error) + ")");
  }
  if (record_.links > 1) {
    // The other names keep the old file: say so, since the boards sharing
    // it by a hard link stop counting together from here.
    Note(RecordName() + " had " + std::to_string(record_.links - 1) +
         " other hard link(s), which keep the old count; share a record "
         "through a symbolic link instead");
  }
}

// Under the lock file, or under the record's own exclusive lock.
void RecordUpdate::RewriteInPlace(std::string_view contents) {
  if (lock_ != files::kNoFile) {
    // The shared lock on the record has done its work: a writer in place
    // that locks the record now finds the lock file.  It goes, since on
    // Windows it would keep this very handle from writing.
    if (record_.file != files::kNoFile) {
      fs_.Close(record_.file);
      record_.file = files::kNoFile;
    }
    const files::OpenFile read = record_;
    const files::Error reopened = fs_.Open(place_, place_.name, record_);
    if (reopened != files::Error::kNone) {
      Say(RecordName(), reopened);
      return;
    }
    if (record_.device != read.device || record_.inode != read.inode) {
      Note(RecordName() +
           ": another caller saved it while this call held the lock");
      return;
    }
    if (!LockStillHeld()) {
      return;
    }
  }
  if (!record_.writable) {
    Say(RecordName(), files::Error::kReadOnly);
    return;
  }
  if (!OtherNamesAllow(kMayRead | kMayWrite)) {
    Note(RecordName() + ": " + files::ErrorText(files::Error::kHardLinked) +
         ", and one who may write its directory may not write it");
    return;
  }
  files::Error error =
      fs_.WriteAt(record_.file, 0, contents.data(), contents.size());
  if (error == files::Error::kNone) {
    error = fs_.Truncate(record_.file, contents.size());
  }
  if (error == files::Error::kNone) {
    error = fs_.Sync(record_.file);
  }
  if (error != files::Error::kNone) {
    Say(RecordName(), error);
    return;
  }
  saved_ = true;
  CheckLockAfterSaving();
}

// With no record yet, the record itself is made under the lock.  Only a
// caller that could not take the lock may find it half-written, and a
// power loss may leave it empty: both count as a new board, as the
// missing record did.
void RecordUpdate::CreateInPlace(std::string_view contents) {
  if (!LockStillHeld()) {
    return;
  }
  files::Handle file = files::kNoFile;
  files::Error error = fs_.CreateExclusive(place_, place_.name,
                                           files::FileSystem::kUsualMode, file);
  if (error == files::Error::kNone) {
    error = WriteNewFile(file, contents);
    if (error != files::Error::kNone) {
      (void)fs_.Remove(place_, place_.name, files::kNoOwner);
    }
  }
  if (error != files::Error::kNone) {
    Say(error == files::Error::kExists ? RecordName() : DirectoryName(), error);
    return;
  }
  saved_ = true;
  AfterReplace();
}

void RecordUpdate::Say(const std::string &what, files::Error error) {
  stale_ = stale_ || error == files::Error::kStale;
  Note(what + ": " + files::ErrorText(error));
}

void RecordUpdate::Note(const std::string &text) {
  if (problem_.empty()) {
    problem_ = text;
  }
}

std::string RecordUpdate::RecordName() const {
  return place_.directory_path + place_.name;
}

// Made once per place rather than at every use: each is a name too long
// to be kept without an allocation.
void RecordUpdate::NameFilesBeside() {
  lock_name_ = place_.name + record_names::kLockSuffix;
  new_file_name_ = place_.name + record_names::kNewFileSuffix;
}

std::string RecordUpdate::DirectoryName() const {
  return place_.directory_path.empty() ? std::string("the board directory")
                                       : place_.directory_path;
}

void RecordUpdate::CloseRecordAndLock() noexcept {
  if (record_.file != files::kNoFile) {
    fs_.Close(record_.file);
    record_.file = files::kNoFile;
  }
  ReleaseLock();
}

// Closing the lock file lets the next caller in.
void RecordUpdate::ReleaseLock() noexcept {
  if (lock_ != files::kNoFile) {
    fs_.Close(lock_);
    lock_ = files::kNoFile;
  }
}

void RecordUpdate::Release() noexcept {
  CloseRecordAndLock();
  if (place_.directory != files::kNoFile) {
    fs_.Close(place_.directory);
    place_.directory = files::kNoFile;
  }
}
