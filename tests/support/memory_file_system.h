// An in-memory file system for tests.
//
// One flat directory of names.  It remembers, besides what every file
// holds now, what is on the storage device: a file's contents once it is
// synced, the directory's names once the directory is synced.  So a test
// can ask what a machine that lost power at any moment would find after a
// restart.  Locks always succeed.  It fails nothing on its own: a
// FailingFileSystem over it does (test_file_system.h puts the two
// together).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace files {

class MemoryFileSystem final : public FileSystem {
public:
  // A file holding `contents`, already on the device.
  void Put(const std::string &path, std::string contents);
  // Makes `link` a trusted symbolic link to `target`.
  void SymbolicLink(const std::string &link, const std::string &target);
  // Gives the file `path` the further name `link` (a hard link).
  void HardLink(const std::string &path, const std::string &link);
  // The user this file system takes as the process's own, and the owner
  // of every file until SetOwner gives it another.
  static constexpr std::uint32_t kOurUser = 1000;
  static constexpr std::uint32_t kOurGroup = 1000;
  void SetOwner(const std::string &path, std::uint32_t owner);
  void SetMode(const std::string &path, unsigned mode);
  // The file may be read but not written.
  void SetReadOnly(const std::string &path);
  // New files may not be made in the directory.
  void SetDirectoryReadOnly(bool read_only) {
    directory_read_only_ = read_only;
  }
  // What `path` holds now; nothing when there is no such file.
  std::optional<std::string> Contents(const std::string &path) const;
  // Every name in the directory, in order.
  std::vector<std::string> Names() const;
  // Reads give at most this many bytes at a time (0: as many as asked).
  void SetReadChunk(std::size_t bytes) noexcept { read_chunk_ = bytes; }

  // What `path` would hold after a power loss now.  Only synced contents
  // survive; a directory change not yet synced may or may not have
  // reached the device, which `unsynced_names_kept` chooses.
  std::optional<std::string> AfterPowerLoss(const std::string &path,
                                            bool unsynced_names_kept) const;

  // Files still open.
  std::size_t OpenFiles() const noexcept { return open_.size(); }
  // Whether the place's directory is still open.
  bool DirectoryOpen() const noexcept { return directory_open_; }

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
  Identity Self() noexcept override { return {kOurUser, kOurGroup}; }
  Error DescribeDirectory(const Place &, OpenFile &info) noexcept override {
    info = OpenFile{};
    info.owner = kOurUser;
    info.group = kOurGroup;
    info.mode = 0755;
    return Error::kNone;
  }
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
  struct Inode {
    std::string data;   // what a reader sees now
    std::string synced; // what is on the device
    bool read_only = false;
    std::uint32_t owner = kOurUser;
    std::uint32_t group = kOurGroup;
    unsigned mode = 0644;
  };
  struct OpenedInode {
    std::shared_ptr<Inode> inode;
    std::size_t position = 0;
  };
  using Directory = std::map<std::string, std::shared_ptr<Inode>>;
  static constexpr Handle kDirectory = 1;

  OpenedInode *Opened(Handle file) noexcept;
  static Error Store(OpenedInode &f, std::uint64_t offset, const char *data,
                     std::size_t size) noexcept;
  Handle Keep(std::shared_ptr<Inode> inode);
  std::size_t Links(const std::shared_ptr<Inode> &inode) const;
  void Describe(const std::shared_ptr<Inode> &inode, OpenFile &opened) const;

  std::map<std::string, std::string> links_; // symbolic links
  Directory names_;                          // now
  Directory synced_names_;                   // on the device
  std::map<Handle, OpenedInode> open_;
  Handle next_handle_ = 100;
  bool directory_read_only_ = false;
  bool directory_open_ = false;
  std::size_t read_chunk_ = 0;
};

} // namespace files
