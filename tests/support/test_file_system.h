// An in-memory file system for tests, which fails or stops on request.
//
// One flat directory of names.  It remembers, besides what every file
// holds now, what is on the storage device: a file's contents once it is
// synced, the directory's names once the directory is synced.  So a test
// can ask what a machine that lost power at any moment would find after a
// restart.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace files {

// The operations of FileSystem, one step each.
enum class Step {
  kOpenForReading,
  kRead,
  kCreate,
  kWrite,
  kSync,
  kClose,
  kReplace,
  kSyncDirectory,
  kRemove,
};
const char *StepName(Step step) noexcept;

class TestFileSystem final : public FileSystem {
public:
  // A file holding `contents`, already on the device.
  void Put(const std::string &path, std::string contents);
  // What `path` holds now; nothing when there is no such file.
  std::optional<std::string> Contents(const std::string &path) const;
  // Every name in the directory, in order.
  std::vector<std::string> Names() const;

  // The next `times` operations of kind `step` fail and change nothing.
  void FailAt(Step step, int times = 1);
  // After `operations` more operations the machine stops: every later one
  // fails and changes nothing.
  void StopAfter(int operations);
  bool Stopped() const noexcept { return stopped_; }
  // Reads give at most this many bytes at a time (0: as many as asked).
  void SetReadChunk(std::size_t bytes) noexcept { read_chunk_ = bytes; }

  // What `path` would hold after a power loss now.  Only synced contents
  // survive; a directory change not yet synced may or may not have
  // reached the device, which `unsynced_names_kept` chooses.
  std::optional<std::string> AfterPowerLoss(const std::string &path,
                                            bool unsynced_names_kept) const;

  // The operations asked for so far, in order, failed ones included.
  const std::vector<Step> &Steps() const noexcept { return steps_; }
  // Files still open.
  std::size_t OpenFiles() const noexcept { return open_.size(); }

  Handle OpenForReading(const std::string &path) noexcept override;
  std::ptrdiff_t Read(Handle file, char *buffer,
                      std::size_t size) noexcept override;
  Handle CreateBeside(const std::string &target,
                      std::string &path) noexcept override;
  bool Write(Handle file, const char *data, std::size_t size) noexcept override;
  bool Sync(Handle file) noexcept override;
  bool Close(Handle file) noexcept override;
  bool Replace(const std::string &from,
               const std::string &to) noexcept override;
  bool SyncDirectoryOf(const std::string &path) noexcept override;
  bool Remove(const std::string &path) noexcept override;

private:
  struct Inode {
    std::string data;   // what a reader sees now
    std::string synced; // what is on the device
  };
  struct OpenFile {
    std::shared_ptr<Inode> inode;
    std::size_t position = 0;
  };
  using Directory = std::map<std::string, std::shared_ptr<Inode>>;

  // Records the step; false when it is to fail.
  bool Proceed(Step step) noexcept;

  Directory names_;        // now
  Directory synced_names_; // on the device
  std::map<Handle, OpenFile> open_;
  Handle next_handle_ = 100;
  unsigned next_temporary_ = 0;
  std::map<Step, int> failures_;
  int operations_left_ = -1; // -1: never stops
  bool stopped_ = false;
  std::size_t read_chunk_ = 0;
  std::vector<Step> steps_;
};

} // namespace files
