// The file operations the plug-in needs, as one small interface.
//
// The platform's own file functions stand behind it: POSIX or Windows
// (platform_file_system.h), and a scripted double
// in the tests (test_file_system.h) that can fail or stop at any step.
// Every operation answers with a plain result; nothing throws.
#pragma once

#include <cstddef>
#include <string>

namespace files {

// An open file; what the number means is the implementation's business.
using Handle = int;
inline constexpr Handle kNoFile = -1;

class FileSystem {
public:
  virtual ~FileSystem() = default;

  // Opens an existing file for reading; kNoFile when it does not open.
  virtual Handle OpenForReading(const std::string &path) noexcept = 0;
  // Reads up to `size` bytes into `buffer`: the number read, 0 at the end
  // of the file, -1 on an error.
  virtual std::ptrdiff_t Read(Handle file, char *buffer,
                              std::size_t size) noexcept = 0;

  // Creates a new, empty file for writing in the directory of `target`,
  // under a name no other file has, with the permissions `target` has (or
  // the usual ones when it does not exist).  Stores the new file's path in
  // `path`; kNoFile when it cannot be made, or when `target` exists and may
  // not be written.  Where `target` is a symbolic link, the file it leads
  // to is the target, here and in Replace and SyncDirectoryOf.
  virtual Handle CreateBeside(const std::string &target,
                              std::string &path) noexcept = 0;
  // Writes all `size` bytes; false when any of them could not be written.
  virtual bool Write(Handle file, const char *data,
                     std::size_t size) noexcept = 0;
  // Returns once what was written is on the storage device.
  virtual bool Sync(Handle file) noexcept = 0;
  virtual bool Close(Handle file) noexcept = 0;

  // Puts the file `from` in the place of `to` in one step: anyone opening
  // `to` finds either the old file whole or the new one whole.
  virtual bool Replace(const std::string &from,
                       const std::string &to) noexcept = 0;
  // Returns once the directory holding `path` is on the storage device,
  // so that a Replace into it survives a power loss.
  virtual bool SyncDirectoryOf(const std::string &path) noexcept = 0;
  virtual bool Remove(const std::string &path) noexcept = 0;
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
