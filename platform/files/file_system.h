// The file operations the plug-in needs, as one small interface.
//
// The platform's own file functions stand behind it: POSIX or Windows
// (platform_file_system.h), or in the tests an in-memory disk; a wrapper
// (file_system_wrapper.h) hands every call on, and the tests' failing one
// fails or stops any of them on request.  Every operation
// that can fail answers with an Error (kNone when it did what was asked),
// its other results in the arguments it is given; nothing throws.
//
// A board directory is shared with other users and other machines, so a
// file is reached in two steps: Find resolves where a path leads once,
// following only trusted links, and every later operation works on that
// place (an open directory and a name in it), never on the path again.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/file_error.h"

namespace files {

// An open file; what the number means is the implementation's business.
using Handle = int;
inline constexpr Handle kNoFile = -1;
// A user id that is no user's.
inline constexpr std::uint32_t kNoOwner = ~std::uint32_t{0};

// Where a file is: its directory, held open, and its name there.
struct Place {
  Handle directory = kNoFile;
  std::string directory_path; // the directory as a path, for messages
  std::string name;
  bool exists = false; // whether the walk saw a file there
  // False when a link of another user led here and that user could not
  // have made a file in this directory: nothing is made here then.
  bool may_create = true;
};

// A file Open opened, and what it found out about it on the way.
struct OpenFile {
  Handle file = kNoFile;
  bool writable = false; // opened for writing too, and not read-only
  unsigned mode = 0;     // the permission bits
  std::uint64_t size = 0;
  std::uint64_t links = 1;             // names the file has (hard links)
  std::uint32_t owner = kNoOwner;      // the owning user, where there is one
  std::uint32_t group = kNoOwner;      // and group
  std::uint64_t device = 0, inode = 0; // which file it is, where known
};

// This process's user and group.
struct Identity {
  std::uint32_t user = kNoOwner;
  std::uint32_t group = kNoOwner;
};

enum class LockKind {
  kExclusive, // one holder; needs the file open for writing
  kShared,    // any number of holders, none while an exclusive one holds
};

// The permission bits of a lock file beside a record of `record_mode`:
// read and write for exactly the classes (owner, group, others) that may
// write the record, so that one who may only read it cannot even open the
// lock file, let alone hold it.
constexpr unsigned LockFileMode(unsigned record_mode) {
  return ((record_mode & 0200) ? 0600u : 0u) |
         ((record_mode & 0020) ? 0060u : 0u) |
         ((record_mode & 0002) ? 0006u : 0u);
}

class FileSystem {
public:
  virtual ~FileSystem() = default;

  // Where `path` leads: its directory, reached through symbolic links only
  // when they are trusted (below), and its last name, not yet looked at.
  // On kNone the place's directory is open until Close(place.directory).
  virtual Error Find(const std::string &path, Place &place) noexcept = 0;
  // Follows `place.name`, which Open found to be a symbolic link, to where
  // it leads and puts that in `place`.  A link is followed only when it
  // belongs to this process's user, or to the owner of the directory that
  // holds it and then only to a file that user owns, through directories
  // that user may search; the last one must end at an existing regular
  // file.  Otherwise kUntrustedLink, and
  // `place` is as it was.
  virtual Error FollowLink(Place &place) noexcept = 0;

  // Opens `name` in `place`'s directory without following a link (kIsLink)
  // and without waiting on it, for reading and, where the file allows it,
  // for writing.  Only a regular file is opened: a directory, FIFO or
  // device gives kNotRegular and is never read.
  virtual Error Open(const Place &place, const std::string &name,
                     OpenFile &opened) noexcept = 0;
  // Opens `name` in `place`'s directory for reading and writing, creating
  // it empty when missing (never through a link) with the permission bits
  // LockFileMode gives for a record of the usual mode.  `created` tells
  // which; `opened` says what it is, as Open does.  Only a regular file is
  // opened (kNotRegular).  kReadOnly: it is missing and the directory may
  // not be written; kNoAccess: it is there but may not be opened so.
  virtual Error OpenOrCreate(const Place &place, const std::string &name,
                             OpenFile &opened, bool &created) noexcept = 0;
  // Takes an advisory lock of `kind` on the whole open file, which every
  // process on every machine sharing the file honours, waiting at most
  // `wait` for others to let go (kBusy then).  The wait borrows nothing
  // of the process (no signal, no timer, no thread): it tries again after
  // pauses of random length, so waiters get in by turns.  Closing `file`
  // releases it.
  virtual Error Lock(Handle file, std::chrono::milliseconds wait,
                     LockKind kind) noexcept = 0;
  // Whether `name` in `place`'s directory still is the file `file` was
  // opened as: kNone, kChanged when it is another file now, kMissing when
  // there is none.
  virtual Error SameFile(const Place &place, const std::string &name,
                         const OpenFile &file) noexcept = 0;
  // kExists when `name` is there in `place`'s directory (whatever it is),
  // kMissing when it is not.
  virtual Error Presence(const Place &place,
                         const std::string &name) noexcept = 0;
  // This process's user and group.  They may be kept from an earlier
  // answer while nothing can have changed them.
  virtual Identity Self() noexcept = 0;
  // Makes Self look again: for where a host may have changed its ids (a
  // module starting on a line).
  virtual void ForgetSelf() noexcept {}
  // The owner, group and permission bits of `place`'s directory, in
  // `info` (its file stays kNoFile).
  virtual Error DescribeDirectory(const Place &place,
                                  OpenFile &info) noexcept = 0;
  // Gives the open file another owner and group, or other permission bits.
  virtual Error SetOwner(Handle file, std::uint32_t owner,
                         std::uint32_t group) noexcept = 0;
  virtual Error SetMode(Handle file, unsigned mode) noexcept = 0;

  // Reads up to `size` bytes into `buffer` from the file's position and
  // puts the number read in `got`: 0 at the end of the file.
  virtual Error Read(Handle file, char *buffer, std::size_t size,
                     std::size_t &got) noexcept = 0;

  // Creates the new, empty file `name` in `place`'s directory for writing,
  // never through a link and never over an existing file (kExists), with
  // the permission bits `mode`, or the usual ones for a new file when
  // `mode` is kUsualMode.
  static constexpr unsigned kUsualMode = ~0u;
  virtual Error CreateExclusive(const Place &place, const std::string &name,
                                unsigned mode, Handle &file) noexcept = 0;
  // Writes all `size` bytes at the file's position.
  virtual Error Write(Handle file, const char *data,
                      std::size_t size) noexcept = 0;
  // Writes all `size` bytes at `offset`; the position is then unspecified.
  virtual Error WriteAt(Handle file, std::uint64_t offset, const char *data,
                        std::size_t size) noexcept = 0;
  virtual Error Truncate(Handle file, std::uint64_t size) noexcept = 0;
  // Returns once what was written is on the storage device.
  virtual Error Sync(Handle file) noexcept = 0;
  // Closes a file or a place's directory; a lock on it is released.
  virtual Error Close(Handle file) noexcept = 0;

  // Puts the file `from` of `place`'s directory in the place of
  // `place.name` in one step: anyone opening it finds either the old file
  // whole or the new one whole.  kInUse: another program holds the old
  // file open in a way that keeps it in place (Windows).
  virtual Error Replace(const Place &place,
                        const std::string &from) noexcept = 0;
  // Returns once `place`'s directory is on the storage device, so that a
  // Replace into it survives a power loss.
  virtual Error SyncDirectory(const Place &place) noexcept = 0;
  // Removes the regular file `name` of `place`'s directory (never a link:
  // kIsLink; nor anything else that is not a regular file: kNotRegular)
  // when this process's user owns it, or `owner_too` does: kOtherOwner
  // when another user does, and it stays.
  virtual Error Remove(const Place &place, const std::string &name,
                       std::uint32_t owner_too) noexcept = 0;
};

// The file system the plug-in uses: the platform's, unless a test put
// another in its place.
FileSystem &CurrentFileSystem() noexcept;

// Puts `replacement` in place for as long as it lives (tests only).
class ScopedFileSystem {
public:
  explicit ScopedFileSystem(FileSystem &replacement) noexcept;
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem &) = delete;
  ScopedFileSystem &operator=(const ScopedFileSystem &) = delete;

private:
  FileSystem *previous_;
};

} // namespace files
