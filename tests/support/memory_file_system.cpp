// An in-memory file system for tests, which remembers what a power loss
// would leave.
#include "tests/support/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace files {

void MemoryFileSystem::Put(const std::string &path, std::string contents) {
  auto inode = std::make_shared<Inode>();
  inode->data = contents;
  inode->synced = std::move(contents);
  names_[path] = inode;
  synced_names_[path] = inode;
}

void MemoryFileSystem::SymbolicLink(const std::string &link,
                                    const std::string &target) {
  links_[link] = target;
}

void MemoryFileSystem::HardLink(const std::string &path,
                                const std::string &link) {
  names_[link] = names_.at(path);
  synced_names_[link] = names_.at(path);
}

void MemoryFileSystem::SetOwner(const std::string &path, std::uint32_t owner) {
  names_.at(path)->owner = owner;
}

void MemoryFileSystem::SetMode(const std::string &path, unsigned mode) {
  names_.at(path)->mode = mode;
}

void MemoryFileSystem::SetReadOnly(const std::string &path) {
  names_.at(path)->read_only = true;
}

std::optional<std::string>
MemoryFileSystem::Contents(const std::string &path) const {
  const auto it = names_.find(path);
  if (it == names_.end()) {
    return std::nullopt;
  }
  return it->second->data;
}

std::vector<std::string> MemoryFileSystem::Names() const {
  std::vector<std::string> out;
  for (const auto &entry : names_) {
    out.push_back(entry.first);
  }
  return out;
}

std::optional<std::string>
MemoryFileSystem::AfterPowerLoss(const std::string &path,
                                 bool unsynced_names_kept) const {
  const Directory &names = unsynced_names_kept ? names_ : synced_names_;
  const auto it = names.find(path);
  if (it == names.end()) {
    return std::nullopt;
  }
  return it->second->synced;
}

MemoryFileSystem::OpenedInode *MemoryFileSystem::Opened(Handle file) noexcept {
  const auto it = open_.find(file);
  return it == open_.end() ? nullptr : &it->second;
}

Handle MemoryFileSystem::Keep(std::shared_ptr<Inode> inode) {
  open_[next_handle_] = OpenedInode{std::move(inode), 0};
  return next_handle_++;
}

std::size_t MemoryFileSystem::Links(const std::shared_ptr<Inode> &inode) const {
  return static_cast<std::size_t>(
      std::count_if(names_.begin(), names_.end(),
                    [&](const auto &entry) { return entry.second == inode; }));
}

Error MemoryFileSystem::Find(const std::string &path, Place &place) noexcept {
  place = Place{};
  try {
    place.name = path;
    place.exists = names_.count(path) != 0;
  } catch (...) {
    return Error::kFailed;
  }
  place.directory = kDirectory;
  directory_open_ = true;
  return Error::kNone;
}

Error MemoryFileSystem::FollowLink(Place &place) noexcept {
  const auto link = links_.find(place.name);
  if (link == links_.end() || names_.count(link->second) == 0) {
    return Error::kUntrustedLink; // never to a missing file
  }
  try {
    place.name = link->second;
  } catch (...) {
    return Error::kFailed;
  }
  place.exists = true;
  return Error::kNone;
}

Error MemoryFileSystem::Open(const Place &, const std::string &name,
                             OpenFile &opened) noexcept {
  opened = OpenFile{};
  if (links_.count(name) != 0) {
    return Error::kIsLink;
  }
  const auto it = names_.find(name);
  if (it == names_.end()) {
    return Error::kMissing;
  }
  try {
    opened.file = Keep(it->second);
  } catch (...) {
    return Error::kFailed;
  }
  opened.writable = !it->second->read_only;
  Describe(it->second, opened);
  return Error::kNone;
}

void MemoryFileSystem::Describe(const std::shared_ptr<Inode> &inode,
                                OpenFile &opened) const {
  opened.mode = inode->read_only ? 0444 : inode->mode;
  opened.size = inode->data.size();
  opened.links = Links(inode);
  opened.owner = inode->owner;
  opened.group = inode->group;
  opened.device = 1;
  opened.inode = reinterpret_cast<std::uintptr_t>(inode.get());
}

Error MemoryFileSystem::OpenOrCreate(const Place &, const std::string &name,
                                     OpenFile &opened, bool &created) noexcept {
  opened = OpenFile{};
  created = false;
  try {
    auto it = names_.find(name);
    if (it == names_.end()) {
      if (directory_read_only_) {
        return Error::kReadOnly;
      }
      it = names_.emplace(name, std::make_shared<Inode>()).first;
      it->second->mode = 0600;
      created = true;
    }
    opened.file = Keep(it->second);
    opened.writable = true;
    Describe(it->second, opened);
  } catch (...) {
    return Error::kFailed;
  }
  return Error::kNone;
}

Error MemoryFileSystem::Lock(Handle file, std::chrono::milliseconds,
                             LockKind) noexcept {
  return Opened(file) ? Error::kNone : Error::kFailed;
}

Error MemoryFileSystem::SameFile(const Place &, const std::string &name,
                                 const OpenFile &file) noexcept {
  const auto it = names_.find(name);
  if (it == names_.end()) {
    return Error::kMissing;
  }
  return reinterpret_cast<std::uintptr_t>(it->second.get()) == file.inode
             ? Error::kNone
             : Error::kChanged;
}

Error MemoryFileSystem::Presence(const Place &,
                                 const std::string &name) noexcept {
  return names_.count(name) != 0 || links_.count(name) != 0 ? Error::kExists
                                                            : Error::kMissing;
}

Error MemoryFileSystem::SetOwner(Handle file, std::uint32_t owner,
                                 std::uint32_t group) noexcept {
  OpenedInode *f = Opened(file);
  if (f == nullptr) {
    return Error::kFailed;
  }
  f->inode->owner = owner;
  f->inode->group = group;
  return Error::kNone;
}

Error MemoryFileSystem::SetMode(Handle file, unsigned mode) noexcept {
  OpenedInode *f = Opened(file);
  if (f == nullptr) {
    return Error::kFailed;
  }
  f->inode->mode = mode;
  return Error::kNone;
}

Error MemoryFileSystem::Read(Handle file, char *buffer, std::size_t size,
                             std::size_t &got) noexcept {
  got = 0;
  OpenedInode *f = Opened(file);
  if (f == nullptr) {
    return Error::kFailed;
  }
  const std::string &data = f->inode->data;
  std::size_t n =
      std::min(size, data.size() - std::min(f->position, data.size()));
  if (read_chunk_ != 0) {
    n = std::min(n, read_chunk_);
  }
  std::memcpy(buffer, data.data() + f->position, n);
  f->position += n;
  got = n;
  return Error::kNone;
}

Error MemoryFileSystem::CreateExclusive(const Place &, const std::string &name,
                                        unsigned mode, Handle &file) noexcept {
  file = kNoFile;
  if (directory_read_only_) {
    return Error::kNoAccess;
  }
  if (names_.count(name) != 0) {
    return Error::kExists;
  }
  try {
    auto inode = std::make_shared<Inode>();
    inode->mode = mode == kUsualMode ? 0644 : mode;
    names_[name] = inode;
    file = Keep(std::move(inode));
  } catch (...) {
    return Error::kFailed;
  }
  return Error::kNone;
}

Error MemoryFileSystem::Write(Handle file, const char *data,
                              std::size_t size) noexcept {
  OpenedInode *f = Opened(file);
  if (f == nullptr) {
    return Error::kFailed;
  }
  const Error error = Store(*f, f->position, data, size);
  if (error == Error::kNone) {
    f->position += size;
  }
  return error;
}

Error MemoryFileSystem::WriteAt(Handle file, std::uint64_t offset,
                                const char *data, std::size_t size) noexcept {
  OpenedInode *f = Opened(file);
  return f == nullptr ? Error::kFailed : Store(*f, offset, data, size);
}

Error MemoryFileSystem::Store(OpenedInode &f, std::uint64_t offset,
                              const char *data, std::size_t size) noexcept {
  try {
    std::string &contents = f.inode->data;
    const std::size_t at = static_cast<std::size_t>(offset);
    if (contents.size() < at) {
      contents.resize(at, '\0');
    }
    contents.replace(at, std::min(size, contents.size() - at), data, size);
  } catch (...) {
    return Error::kFailed;
  }
  return Error::kNone;
}

Error MemoryFileSystem::Truncate(Handle file, std::uint64_t size) noexcept {
  OpenedInode *f = Opened(file);
  if (f == nullptr) {
    return Error::kFailed;
  }
  try {
    f->inode->data.resize(static_cast<std::size_t>(size), '\0');
  } catch (...) {
    return Error::kFailed;
  }
  return Error::kNone;
}

Error MemoryFileSystem::Sync(Handle file) noexcept {
  OpenedInode *f = Opened(file);
  if (f == nullptr) {
    return Error::kFailed;
  }
  try {
    f->inode->synced = f->inode->data;
  } catch (...) {
    return Error::kFailed;
  }
  return Error::kNone;
}

Error MemoryFileSystem::Close(Handle file) noexcept {
  if (file == kDirectory) {
    const bool was_open = directory_open_;
    directory_open_ = false;
    return was_open ? Error::kNone : Error::kFailed;
  }
  return open_.erase(file) == 1 ? Error::kNone : Error::kFailed;
}

Error MemoryFileSystem::Replace(const Place &place,
                                const std::string &from) noexcept {
  const auto it = names_.find(from);
  if (it == names_.end()) {
    return Error::kMissing;
  }
  try {
    auto inode = it->second;
    names_.erase(it);
    names_[place.name] = std::move(inode);
  } catch (...) {
    return Error::kFailed;
  }
  return Error::kNone;
}

Error MemoryFileSystem::SyncDirectory(const Place &) noexcept {
  try {
    synced_names_ = names_;
  } catch (...) {
    return Error::kFailed;
  }
  return Error::kNone;
}

Error MemoryFileSystem::Remove(const Place &, const std::string &name,
                               std::uint32_t owner_too) noexcept {
  if (links_.count(name) != 0) {
    return Error::kIsLink;
  }
  const auto it = names_.find(name);
  if (it == names_.end()) {
    return Error::kMissing;
  }
  if (it->second->owner != kOurUser && it->second->owner != owner_too) {
    return Error::kOtherOwner;
  }
  names_.erase(it);
  return Error::kNone;
}

} // namespace files
