// A file system that hands every call on to another one.
//
// A class that needs to see or change a few calls (to count, to mark, to
// fail one on purpose) derives from this and overrides just those; every
// other call reaches the file system underneath unchanged, so what runs
// over it is what runs over that file system itself.
#pragma once

#include "platform/files/file_system.h"

namespace files {

class FileSystemWrapper : public FileSystem {
public:
  explicit FileSystemWrapper(FileSystem &target) noexcept : target_(target) {}

  // The file system underneath.
  FileSystem &Target() const noexcept { return target_; }

  Error Find(const std::string &path, Place &place) noexcept override {
    return target_.Find(path, place);
  }
  Error FollowLink(Place &place) noexcept override {
    return target_.FollowLink(place);
  }
  Error Open(const Place &place, const std::string &name,
             OpenFile &opened) noexcept override {
    return target_.Open(place, name, opened);
  }
  Error OpenOrCreate(const Place &place, const std::string &name,
                     OpenFile &opened, bool &created) noexcept override {
    return target_.OpenOrCreate(place, name, opened, created);
  }
  Error Lock(Handle file, std::chrono::milliseconds wait,
             LockKind kind) noexcept override {
    return target_.Lock(file, wait, kind);
  }
  Error SameFile(const Place &place, const std::string &name,
                 const OpenFile &file) noexcept override {
    return target_.SameFile(place, name, file);
  }
  Error Presence(const Place &place,
                 const std::string &name) noexcept override {
    return target_.Presence(place, name);
  }
  Identity Self() noexcept override { return target_.Self(); }
  void ForgetSelf() noexcept override { target_.ForgetSelf(); }
  Error DescribeDirectory(const Place &place,
                          OpenFile &info) noexcept override {
    return target_.DescribeDirectory(place, info);
  }
  Error SetOwner(Handle file, std::uint32_t owner,
                 std::uint32_t group) noexcept override {
    return target_.SetOwner(file, owner, group);
  }
  Error SetMode(Handle file, unsigned mode) noexcept override {
    return target_.SetMode(file, mode);
  }
  Error Read(Handle file, char *buffer, std::size_t size,
             std::size_t &got) noexcept override {
    return target_.Read(file, buffer, size, got);
  }
  Error CreateExclusive(const Place &place, const std::string &name,
                        unsigned mode, Handle &file) noexcept override {
    return target_.CreateExclusive(place, name, mode, file);
  }
  Error Write(Handle file, const char *data,
              std::size_t size) noexcept override {
    return target_.Write(file, data, size);
  }
  Error WriteAt(Handle file, std::uint64_t offset, const char *data,
                std::size_t size) noexcept override {
    return target_.WriteAt(file, offset, data, size);
  }
  Error Truncate(Handle file, std::uint64_t size) noexcept override {
    return target_.Truncate(file, size);
  }
  Error Sync(Handle file) noexcept override { return target_.Sync(file); }
  Error Close(Handle file) noexcept override { return target_.Close(file); }
  Error Replace(const Place &place, const std::string &from) noexcept override {
    return target_.Replace(place, from);
  }
  Error SyncDirectory(const Place &place) noexcept override {
    return target_.SyncDirectory(place);
  }
  Error Remove(const Place &place, const std::string &name,
               std::uint32_t owner_too) noexcept override {
    return target_.Remove(place, name, owner_too);
  }

private:
  FileSystem &target_;
};

} // namespace files
