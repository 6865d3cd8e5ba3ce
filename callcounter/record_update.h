// One update of a record file that processes on several machines share:
// the read of the old record, the write of the new one and its replacement
// form one exclusive section under a lock file beside the record.
//
// The lock file is "<record>.lock" (never removed, never a link).  The
// record is replaced whole through the new file "<record>.tmp" beside it,
// which only the holder of the lock makes, writes and renames.  A writer
// killed or stopped by a power loss leaves at most that one file; the next
// holder finds it in the way when it makes its own, and removes it when
// this process's user (or the record's owner) made it.  Anything else at
// that name is another user's and stops no save: the record is written in
// place under the lock instead, and the problem names it.  A directory that
// may not be written while the record may gets the record rewritten in
// place instead, under a lock on the record itself.
//
// Writers in place and writers that replace keep each other out at every
// moment: a writer in place takes the lock file whenever it is there, and
// one that finds none locks the record exclusively and then checks that
// still no lock file is there and that the record's name still leads to
// the file it locked; a writer that replaces also holds a shared lock on
// the record from before it reads until the rename.  The lock file is
// trusted only as a regular file with one name, owned by this process's
// user, the record's owner or the directory's owner, and still named so
// once it is locked, right before the new record goes in place and right
// after (one renamed away and made anew lets a second writer in: then the
// record is not saved, or saved and that said); its permissions let open
// it exactly those who may write the record, so that one who may only read
// it cannot hold it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"
#include "result/result.h"

// How long a call waits for another holder of the lock (tests shorten it).
std::chrono::milliseconds &RecordLockWait() noexcept;

class RecordUpdate {
public:
  // Finds the record, takes the lock and reads the record's first line.
  RecordUpdate(files::FileSystem &fs, const std::string &path);
  ~RecordUpdate();
  RecordUpdate(const RecordUpdate &) = delete;
  RecordUpdate &operator=(const RecordUpdate &) = delete;

  // The record's first line; nothing when there is no record to count
  // from (missing, or unusable: then Problem() says why).
  const std::optional<std::string> &Line() const { return line_; }
  // Whether a record, or something in its place, is there but nothing of
  // it could be read: no count is known then, and the board is not new.
  bool Unread() const { return unread_; }

  // Puts `contents` in the record's place, when nothing stands against it,
  // then lets go of the lock and of every file.  Call once.
  void Save(std::string_view contents) noexcept;

  // Whether Save put the new record in place.
  bool Saved() const { return saved_; }
  // Why the new record was not saved, or, when it was, what the sysop
  // should still know; empty when there is nothing to say.
  const std::string &Problem() const { return problem_; }

private:
  void Begin(const std::string &path);
  void Attempt(const std::string &path);
  bool OtherNamesAllow(unsigned access);
  files::Error LockAndOpen();
  result::Result<void> TakeLock();
  result::Result<files::Error> KeepOutOtherWriters(bool lock_unusable);
  files::Error JudgeBeforeWait();
  files::Error TrustLockFile();
  files::Error JudgeLockFile(const files::OpenFile &record_file);
  void ShareLockFile();
  files::Error Lock(files::Handle file, files::LockKind kind);
  void ReadLine();
  void Replace(std::string_view contents);
  files::Error CreateNewFile(files::Handle &file, files::Error &in_the_way);
  bool KeepOwner(files::Handle file);
  files::Error WriteNewFile(files::Handle file, std::string_view contents);
  files::Error PutNewFileInPlace();
  bool StillKeptOut(bool record_exists);
  bool LockStillHeld();
  bool LockStillNamed();
  void CheckLockAfterSaving();
  void AfterReplace();
  void RewriteInPlace(std::string_view contents);
  void CreateInPlace(std::string_view contents);
  void Say(const std::string &what, files::Error error);
  void Note(const std::string &text);
  std::string RecordName() const;
  void NameFilesBeside();
  const std::string &LockName() const { return lock_name_; }
  const std::string &NewFileName() const { return new_file_name_; }
  std::string DirectoryName() const;
  void CloseRecordAndLock() noexcept;
  void ReleaseLock() noexcept;
  void Release() noexcept;

  files::FileSystem &fs_;
  files::Place place_;
  std::string lock_name_, new_file_name_; // beside the record, in place_
  // The directory may not be written, so there is no lock file to take:
  // the record itself is locked, and rewritten in place.
  bool no_lock_file_ = false;
  files::Handle lock_ = files::kNoFile;
  files::OpenFile lock_file_;
  files::OpenFile record_;
  files::Identity self_;
  std::chrono::steady_clock::time_point deadline_; // of every lock wait
  bool waited_out_ = false;                        // a lock wait ran out
  bool usable_ = false; // nothing stands against saving
  bool saved_ = false;
  bool unread_ = false; // see Unread()
  bool stale_ = false;  // a step met a stale handle
  std::optional<std::string> line_;
  std::string problem_;
};
