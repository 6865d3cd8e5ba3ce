// One update of a record file that processes on several machines share:
// the read of the old record, the write of the new one and its replacement
// form one exclusive section under a lock file beside the record.
//
// The lock file is "<record>.lock" (never removed, never a link).  The
// record is replaced whole through the new file "<record>.tmp" beside it,
// which only the holder of the lock makes, writes and renames.  A writer
// killed or stopped by a power loss leaves at most that one file; the next
// holder finds it in the way when it makes its own, and removes it when
// this process's user (or the record's owner) made it.  A directory that
// may not be written while the record may gets the record rewritten in
// place instead, under a lock on the record itself.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"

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
  files::Error LockAndOpen(bool &directory_read_only);
  void TakeLock(bool &directory_read_only, std::string &problem);
  files::Error OpenRecord(files::Error opened);
  void ReadLine();
  void Replace(std::string_view contents);
  files::Error CreateNewFile(files::Handle &file);
  files::Error WriteNewFile(files::Handle file, std::string_view contents);
  files::Error PutNewFileInPlace();
  void AfterReplace();
  void RewriteInPlace(std::string_view contents);
  void Say(const std::string &what, files::Error error);
  void Note(const std::string &text);
  std::string RecordName() const;
  std::string NewFileName() const;
  std::string DirectoryName() const;
  void ReleaseLock() noexcept;
  void Release() noexcept;

  files::FileSystem &fs_;
  files::Place place_;
  files::Handle lock_ = files::kNoFile;
  files::OpenFile record_;
  bool usable_ = false; // nothing stands against saving
  bool saved_ = false;
  std::optional<std::string> line_;
  std::string problem_;
};
