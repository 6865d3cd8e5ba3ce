// The in-memory file system the call counter's tests model a disk with
// (memory_file_system.h), behind a FailingFileSystem that fails or stops
// it on request: one object to set up, to fail and to look at.
#pragma once

#include "tests/support/failing_file_system.h"
#include "tests/support/memory_file_system.h"

namespace files {

namespace detail {
// Made before the FailingFileSystem over it.
struct MemoryDisk {
  MemoryFileSystem memory;
};
} // namespace detail

class TestFileSystem final : private detail::MemoryDisk,
                             public FailingFileSystem {
public:
  TestFileSystem() noexcept : FailingFileSystem(memory) {}

  static constexpr std::uint32_t kOurUser = MemoryFileSystem::kOurUser;
  static constexpr std::uint32_t kOurGroup = MemoryFileSystem::kOurGroup;

  // The disk without the failures.
  MemoryFileSystem &Memory() noexcept { return memory; }

  void Put(const std::string &path, std::string contents) {
    memory.Put(path, std::move(contents));
  }
  void SymbolicLink(const std::string &link, const std::string &target) {
    memory.SymbolicLink(link, target);
  }
  void HardLink(const std::string &path, const std::string &link) {
    memory.HardLink(path, link);
  }
  using FailingFileSystem::SetOwner;
  void SetOwner(const std::string &path, std::uint32_t owner) {
    memory.SetOwner(path, owner);
  }
  using FailingFileSystem::SetMode;
  void SetMode(const std::string &path, unsigned mode) {
    memory.SetMode(path, mode);
  }
  void SetReadOnly(const std::string &path) { memory.SetReadOnly(path); }
  void SetDirectoryReadOnly(bool read_only) {
    memory.SetDirectoryReadOnly(read_only);
  }
  void SetReadChunk(std::size_t bytes) noexcept { memory.SetReadChunk(bytes); }
  std::optional<std::string> Contents(const std::string &path) const {
    return memory.Contents(path);
  }
  std::vector<std::string> Names() const { return memory.Names(); }
  std::optional<std::string> AfterPowerLoss(const std::string &path,
                                            bool unsynced_names_kept) const {
    return memory.AfterPowerLoss(path, unsynced_names_kept);
  }
  std::size_t OpenFiles() const noexcept { return memory.OpenFiles(); }
  bool DirectoryOpen() const noexcept { return memory.DirectoryOpen(); }
};

} // namespace files
