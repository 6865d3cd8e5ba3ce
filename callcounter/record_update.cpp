// One locked update of a record file shared by processes and machines.
#include "callcounter/record_update.h"

#include "callcounter/first_text_line.h"

namespace {

// Long enough for a peer that is slow, short enough that a caller does not
// give up on the board.
constexpr std::chrono::milliseconds kDefaultLockWait{10'000};
const char *const kLockSuffix = ".lock";
const char *const kNewFileSuffix = ".tmp";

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

void RecordUpdate::Begin(const std::string &path) {
  const files::Error found = fs_.Find(path, place_);
  if (found != files::Error::kNone) {
    Say(path, found);
    return;
  }
  bool directory_read_only = false;
  const files::Error opened = LockAndOpen(directory_read_only);
  if (opened == files::Error::kMissing) {
    if (directory_read_only) {
      Say(DirectoryName(), files::Error::kReadOnly);
    }
  } else if (opened != files::Error::kNone) {
    // Unreadable, or no regular file: never counted over from 1.
    Say(RecordName(), opened);
  } else {
    ReadLine();
  }
  usable_ = problem_.empty();
}

// Takes the lock beside the record and opens the record; a record that is
// a trusted link is followed once, and the lock taken beside where it
// leads.  Answers how opening the record went.
files::Error RecordUpdate::LockAndOpen(bool &directory_read_only) {
  std::string lock_problem;
  TakeLock(directory_read_only, lock_problem);
  // Even without the lock the record is read for the window: it is only
  // ever replaced whole, so what is read is a whole record.
  files::Error error = fs_.Open(place_, place_.name, record_);
  if (error == files::Error::kIsLink) {
    fs_.Close(lock_);
    lock_ = files::kNoFile;
    error = fs_.FollowLink(place_);
    if (error != files::Error::kNone) {
      return error;
    }
    TakeLock(directory_read_only, lock_problem);
    error = fs_.Open(place_, place_.name, record_);
    if (error == files::Error::kIsLink) {
      error = files::Error::kUntrustedLink; // made a link meanwhile
    }
  }
  if (!lock_problem.empty()) {
    Note(lock_problem);
  }
  return error;
}

void RecordUpdate::TakeLock(bool &directory_read_only, std::string &problem) {
  problem.clear();
  bool lock_file_new = false;
  const std::string lock_name = place_.name + kLockSuffix;
  files::Error error =
      fs_.OpenOrCreate(place_, lock_name, lock_, lock_file_new);
  // A directory that may not be written has no lock file to make: the
  // record itself is locked then, and rewritten in place.  A lock file
  // that is there but may not be used is a failure: the peers that use it
  // would not be kept out.
  directory_read_only = error == files::Error::kReadOnly;
  if (error == files::Error::kNone) {
    error = fs_.Lock(lock_, RecordLockWait());
  }
  if (error != files::Error::kNone && !directory_read_only) {
    problem =
        place_.directory_path + lock_name + ": " + files::ErrorText(error);
  }
}

// Reads the open record's first line, under a lock on the record itself
// when there is no lock file to hold.
void RecordUpdate::ReadLine() {
  if (lock_ == files::kNoFile && problem_.empty() && record_.writable) {
    const files::Error error = fs_.Lock(record_.file, RecordLockWait());
    if (error != files::Error::kNone) {
      Say(RecordName(), error);
    }
  }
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
    Say(RecordName(), files::Error::kFailed);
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
  files::Error error = CreateNewFile(file);
  if (exists && (error == files::Error::kNoAccess ||
                 error == files::Error::kOtherOwner)) {
    // The directory may not be written while the record may, or another
    // user's file is in the way: the lock is held, so in place is safe.
    RewriteInPlace(contents);
    return;
  }
  if (error != files::Error::kNone) {
    Say(error == files::Error::kOtherOwner
            ? place_.directory_path + NewFileName()
        : exists ? RecordName()
                 : DirectoryName(),
        error);
    return;
  }
  error = WriteNewFile(file, contents);
  if (error == files::Error::kNone) {
    error = PutNewFileInPlace();
  }
  if (error != files::Error::kNone) {
    (void)fs_.Remove(place_, NewFileName(), files::kNoOwner);
    Say(RecordName(), error);
    return;
  }
  saved_ = true;
  AfterReplace();
}

// Makes the new file, empty, with the record's permissions.  A file of that
// name is what a writer killed under the lock left; it is removed when this
// process's user or the record's owner made it.
files::Error RecordUpdate::CreateNewFile(files::Handle &file) {
  const bool exists = record_.file != files::kNoFile;
  const unsigned mode = exists ? record_.mode : files::FileSystem::kUsualMode;
  const std::string name = NewFileName();
  files::Error error = fs_.CreateExclusive(place_, name, mode, file);
  if (error == files::Error::kExists) {
    error = fs_.Remove(place_, name, exists ? record_.owner : files::kNoOwner);
    if (error == files::Error::kNone || error == files::Error::kMissing) {
      error = fs_.CreateExclusive(place_, name, mode, file);
    }
  }
  return error;
}

// Writes the new record and makes sure it is on the device.
files::Error RecordUpdate::WriteNewFile(files::Handle file,
                                        std::string_view contents) {
  files::Error error = fs_.Write(file, contents.data(), contents.size());
  if (error == files::Error::kNone) {
    error = fs_.Sync(file);
  }
  if (!fs_.Close(file) && error == files::Error::kNone) {
    error = files::Error::kFailed;
  }
  return error;
}

files::Error RecordUpdate::PutNewFileInPlace() {
  // Closed first: Windows does not replace a file that is open.
  fs_.Close(record_.file);
  record_.file = files::kNoFile;
  return fs_.Replace(place_, NewFileName());
}

// The lock goes before the directory is synced: the next caller may read
// the new record at once, this caller's window still waits for its own
// sync, and a later caller's sync covers this rename too.
void RecordUpdate::AfterReplace() {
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

void RecordUpdate::RewriteInPlace(std::string_view contents) {
  if (!record_.writable) {
    Say(RecordName(), files::Error::kReadOnly);
    return;
  }
  // Peers that cannot make the lock file lock the record itself; take
  // that lock too (a second Lock on the same file is harmless).
  files::Error error = fs_.Lock(record_.file, RecordLockWait());
  if (error == files::Error::kNone) {
    error = fs_.WriteAt(record_.file, 0, contents.data(), contents.size());
  }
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
}

void RecordUpdate::Say(const std::string &what, files::Error error) {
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

std::string RecordUpdate::NewFileName() const {
  return place_.name + kNewFileSuffix;
}

std::string RecordUpdate::DirectoryName() const {
  return place_.directory_path.empty() ? std::string("the board directory")
                                       : place_.directory_path;
}

// Closing the lock file lets the next caller in.
void RecordUpdate::ReleaseLock() noexcept {
  if (lock_ != files::kNoFile) {
    fs_.Close(lock_);
    lock_ = files::kNoFile;
  }
}

void RecordUpdate::Release() noexcept {
  if (record_.file != files::kNoFile) {
    fs_.Close(record_.file);
    record_.file = files::kNoFile;
  }
  ReleaseLock();
  if (place_.directory != files::kNoFile) {
    fs_.Close(place_.directory);
    place_.directory = files::kNoFile;
  }
}
