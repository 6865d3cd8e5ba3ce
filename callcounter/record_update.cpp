// One locked update of a record file shared by processes and machines.
#include "callcounter/record_update.h"

#include <cstddef>

#include "callcounter/first_text_line.h"
#include "platform/files/temporary_name.h"

namespace {

// Long enough for a peer that is slow, short enough that a caller does not
// give up on the board.
constexpr std::chrono::milliseconds kDefaultLockWait{10'000};
const char *const kLockSuffix = ".lock";
// Far above any temporary name this module writes into the lock file.
constexpr std::size_t kLoggedNameLimit = 512;
constexpr int kNameAttempts = 8;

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
  files::Error error = fs_.Find(path, place_);
  if (error != files::Error::kNone) {
    Say(path, error);
    return;
  }
  bool directory_read_only = false;
  std::string lock_problem;
  for (int hop = 0;; ++hop) {
    TakeLock(directory_read_only, lock_problem);
    // Even without the lock the record is read for the window: it is only
    // ever replaced whole, so what is read is a whole record.
    error = fs_.Open(place_, place_.name, record_);
    if (error != files::Error::kIsLink || hop > 0) {
      break;
    }
    // A link: the lock that counts is the one beside where it leads.
    fs_.Close(lock_);
    lock_ = files::kNoFile;
    error = fs_.FollowLink(place_);
    if (error != files::Error::kNone) {
      Say(RecordName(), error);
      return;
    }
  }
  if (!lock_problem.empty()) {
    Note(lock_problem);
  }
  if (error == files::Error::kIsLink) {
    error = files::Error::kUntrustedLink; // made a link meanwhile
  }
  if (error == files::Error::kMissing) {
    if (directory_read_only) {
      Say(DirectoryName(), files::Error::kReadOnly);
    }
    usable_ = problem_.empty();
    return;
  }
  if (error != files::Error::kNone) {
    // Unreadable, or no regular file: never counted over from 1.
    Say(RecordName(), error);
    return;
  }
  if (lock_ == files::kNoFile && problem_.empty() && record_.writable) {
    error = fs_.Lock(record_.file, RecordLockWait());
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
  usable_ = problem_.empty();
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
  if (error != files::Error::kNone) {
    if (!directory_read_only) {
      problem =
          place_.directory_path + lock_name + ": " + files::ErrorText(error);
    }
    return;
  }
  error = fs_.Lock(lock_, RecordLockWait());
  if (error != files::Error::kNone) {
    problem =
        place_.directory_path + lock_name + ": " + files::ErrorText(error);
    return;
  }
  RemoveLeftovers(lock_file_new);
}

void RecordUpdate::RemoveLeftovers(bool lock_file_new) {
  char logged[kLoggedNameLimit];
  const std::ptrdiff_t n = fs_.Read(lock_, logged, sizeof logged);
  if (n > 0 && logged[0] != '\n') {
    std::string_view name(logged, static_cast<std::size_t>(n));
    name = name.substr(0, name.find('\n'));
    // Only a name of ours: the lock file may have been written by anyone
    // who may write the directory.
    if (files::IsTemporaryNameOf(place_.name, name)) {
      fs_.Remove(place_, std::string(name));
    }
    ClearLog();
  }
  if (lock_file_new) {
    // A first call under the lock (or the first since the lock file was
    // deleted): what earlier writers left is not in any log.
    for (const std::string &name :
         fs_.List(place_, files::TemporaryPrefix(place_.name))) {
      if (files::IsTemporaryNameOf(place_.name, name)) {
        fs_.Remove(place_, name);
      }
    }
  }
}

// An empty first line: no new file is being written.  Written over the
// name rather than truncated, so the lock file keeps its block and a call
// on a memory file system does not free and take a page each time.
void RecordUpdate::ClearLog() { (void)fs_.WriteAt(lock_, 0, "\n", 1); }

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
  const unsigned mode = exists ? record_.mode : files::FileSystem::kUsualMode;
  std::string name;
  files::Handle file = files::kNoFile;
  files::Error error = files::Error::kExists;
  for (int attempt = 0;
       attempt < kNameAttempts && error == files::Error::kExists; ++attempt) {
    name = fs_.TemporaryName(place_);
    if (name.empty()) {
      error = files::Error::kFailed;
      break;
    }
    // Logged before the file exists, so that a writer killed at any
    // moment after leaves a name the next holder can remove.
    const std::string line = name + "\n";
    (void)fs_.WriteAt(lock_, 0, line.data(), line.size());
    error = fs_.CreateExclusive(place_, name, mode, file);
  }
  if (error != files::Error::kNone) {
    ClearLog();
    if (error == files::Error::kNoAccess && exists) {
      // The directory may not be written while the record may.
      RewriteInPlace(contents);
      return;
    }
    Say(exists ? RecordName() : DirectoryName(), error);
    return;
  }
  error = fs_.Write(file, contents.data(), contents.size());
  if (error == files::Error::kNone) {
    error = fs_.Sync(file);
  }
  if (!fs_.Close(file) && error == files::Error::kNone) {
    error = files::Error::kFailed;
  }
  if (error == files::Error::kNone) {
    // Closed first: Windows does not replace a file that is open.
    fs_.Close(record_.file);
    record_.file = files::kNoFile;
    error = fs_.Replace(place_, name);
  }
  if (error != files::Error::kNone) {
    fs_.Remove(place_, name);
    ClearLog();
    Say(RecordName(), error);
    return;
  }
  saved_ = true;
  ClearLog();
  error = fs_.SyncDirectory(place_);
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

std::string RecordUpdate::DirectoryName() const {
  return place_.directory_path.empty() ? std::string("the board directory")
                                       : place_.directory_path;
}

void RecordUpdate::Release() noexcept {
  if (record_.file != files::kNoFile) {
    fs_.Close(record_.file);
    record_.file = files::kNoFile;
  }
  // Closing the lock file lets the next caller in.
  if (lock_ != files::kNoFile) {
    fs_.Close(lock_);
    lock_ = files::kNoFile;
  }
  if (place_.directory != files::kNoFile) {
    fs_.Close(place_.directory);
    place_.directory = files::kNoFile;
  }
}
