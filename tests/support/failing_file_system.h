// A file system over another one (the platform's, or an in-memory one)
// that hands every call on, and fails the calls a test asks it to fail.
// Any failure branch of code written against the file interface is
// reachable so, on a real file system as well as a modelled one.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/files/file_system_wrapper.h"

namespace files {

// The calls of FileSystem, one step each (closing a place's directory, and
// Self, which cannot fail, are none).
enum class Step {
  kFind,
  kFollowLink,
  kOpen,
  kOpenOrCreate,
  kLock,
  kRead,
  kCreate,
  kWrite,
  kWriteAt,
  kTruncate,
  kSync,
  kClose,
  kReplace,
  kSyncDirectory,
  kRemove,
  kSameFile,
  kPresence,
  kSetOwner,
  kSetMode,
  kDescribeDirectory,
};
const char *StepName(Step step) noexcept;

class FailingFileSystem : public FileSystemWrapper {
public:
  explicit FailingFileSystem(FileSystem &target) noexcept
      : FileSystemWrapper(target) {}

  // After `after` calls of kind `step` go through, the next `times` fail
  // with `error` and change nothing (a failed Close still closes, as on
  // POSIX).  Asked again, the new failures follow those asked before.
  void FailAt(Step step, int times = 1, Error error = Error::kFailed,
              int after = 0);
  // After `operations` more calls the machine stops: every later one
  // fails and changes nothing.
  void StopAfter(int operations);
  bool Stopped() const noexcept { return stopped_; }
  // The calls made so far, in order, failed ones included.
  const std::vector<Step> &Steps() const noexcept { return steps_; }

  Error Find(const std::string &path, Place &place) noexcept override;
  Error FollowLink(Place &place) noexcept override;
  Error Open(const Place &place, const std::string &name,
             OpenFile &opened) noexcept override;
  Error OpenOrCreate(const Place &place, const std::string &name,
                     OpenFile &opened, bool &created) noexcept override;
  Error Lock(Handle file, std::chrono::milliseconds wait,
             LockKind kind) noexcept override;
  Error SameFile(const Place &place, const std::string &name,
                 const OpenFile &file) noexcept override;
  Error Presence(const Place &place, const std::string &name) noexcept override;
  Error DescribeDirectory(const Place &place, OpenFile &info) noexcept override;
  Error SetOwner(Handle file, std::uint32_t owner,
                 std::uint32_t group) noexcept override;
  Error SetMode(Handle file, unsigned mode) noexcept override;
  Error Read(Handle file, char *buffer, std::size_t size,
             std::size_t &got) noexcept override;
  Error CreateExclusive(const Place &place, const std::string &name,
                        unsigned mode, Handle &file) noexcept override;
  Error Write(Handle file, const char *data,
              std::size_t size) noexcept override;
  Error WriteAt(Handle file, std::uint64_t offset, const char *data,
                std::size_t size) noexcept override;
  Error Truncate(Handle file, std::uint64_t size) noexcept override;
  Error Sync(Handle file) noexcept override;
  Error Close(Handle file) noexcept override;
  Error Replace(const Place &place, const std::string &from) noexcept override;
  Error SyncDirectory(const Place &place) noexcept override;
  Error Remove(const Place &place, const std::string &name,
               std::uint32_t owner_too) noexcept override;

private:
  // Records the step; kNone when it is to go ahead, else the error.
  Error Proceed(Step step) noexcept;

  // Per step, what its next calls do, the next one last: go ahead
  // (nothing) or fail with the error.
  std::map<Step, std::vector<std::optional<Error>>> failures_;
  std::set<Handle> directories_; // the places' directories, open
  int operations_left_ = -1;     // -1: never stops
  bool stopped_ = false;
  std::vector<Step> steps_;
};

} // namespace files
