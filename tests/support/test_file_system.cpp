// An in-memory file system for tests, which fails or stops on request.
#include "tests/support/test_file_system.h"

#include <algorithm>
#include <cstring>

namespace files {

// The trailing return covers a value outside the enumeration, so a caller printing a recorded step
// still gets text and not a null pointer.
const char *StepName(Step step) noexcept {
  switch (step) {
  case Step::kOpenForReading:
    return "OpenForReading";
  case Step::kRead:
    return "Read";
  case Step::kCreate:
    return "Create";
  case Step::kWrite:
    return "Write";
  case Step::kSync:
    return "Sync";
  case Step::kClose:
    return "Close";
  case Step::kReplace:
    return "Replace";
  case Step::kSyncDirectory:
    return "SyncDirectory";
  case Step::kRemove:
    return "Remove";
  }
  return "?";
}

// Stores a file as if it had long been on disk: contents and name both count as synced. It makes a
// new inode instead of changing the old one, so a handle opened earlier keeps reading the old
// data.
void TestFileSystem::Put(const std::string &path, std::string contents) {
  auto inode = std::make_shared<Inode>();
  // Copied first, because the next line moves the string away.
  inode->data = contents;
  inode->synced = std::move(contents);
  names_[path] = inode;
  synced_names_[path] = inode;
}

std::optional<std::string>
TestFileSystem::Contents(const std::string &path) const {
  const auto it = names_.find(path);
  if (it == names_.end()) {
    return std::nullopt;
  }
  return it->second->data;
}

std::vector<std::string> TestFileSystem::Names() const {
  std::vector<std::string> out;
  for (const auto &entry : names_) {
    out.push_back(entry.first);
  }
  return out;
}

// Counts add up: FailAt(kWrite, 1) called twice makes the next two writes fail.
void TestFileSystem::FailAt(Step step, int times) { failures_[step] += times; }

// StopAfter(2) lets two operations through and stops at the third; StopAfter(0) stops at the next
// one. It does not restart a system that has already stopped.
void TestFileSystem::StopAfter(int operations) {
  operations_left_ = operations;
}

// What a restart would find: the bytes of the last Sync, under either the current names or those
// of the last SyncDirectoryOf. After a Replace without a directory sync, false finds the target's
// former file and true the new one. A file written but not synced shows its older synced bytes,
// empty if it was just created.
std::optional<std::string>
TestFileSystem::AfterPowerLoss(const std::string &path,
                               bool unsynced_names_kept) const {
  const Directory &names = unsynced_names_kept ? names_ : synced_names_;
  const auto it = names.find(path);
  if (it == names.end()) {
    return std::nullopt;
  }
  return it->second->synced;
}

// The gate each operation passes before it touches anything. The step is recorded even when it is
// then refused, and a requested failure uses up one of the operations StopAfter allows.
bool TestFileSystem::Proceed(Step step) noexcept {
  try {
    steps_.push_back(step);
  } catch (...) {
  }
  if (!stopped_ && operations_left_ == 0) {
    stopped_ = true;
  }
  if (stopped_) {
    return false;
  }
  // A negative count is left alone and so never reaches the 0 that stops the system.
  if (operations_left_ > 0) {
    --operations_left_;
  }
  auto it = failures_.find(step);
  if (it != failures_.end() && it->second > 0) {
    --it->second;
    return false;
  }
  return true;
}

Handle TestFileSystem::OpenForReading(const std::string &path) noexcept {
  if (!Proceed(Step::kOpenForReading)) {
    return kNoFile;
  }
  const auto it = names_.find(path);
  if (it == names_.end()) {
    return kNoFile;
  }
  try {
    // The open file holds the inode and not the name, so it stays readable after Remove or
    // Replace.
    open_[next_handle_] = OpenFile{it->second, 0};
  } catch (...) {
    return kNoFile;
  }
  return next_handle_++;
}

std::ptrdiff_t TestFileSystem::Read(Handle file, char *buffer,
                                    std::size_t size) noexcept {
  if (!Proceed(Step::kRead)) {
    return -1;
  }
  const auto it = open_.find(file);
  if (it == open_.end()) {
    return -1;
  }
  OpenFile &f = it->second;
  const std::string &data = f.inode->data;
  // The inner minimum keeps the unsigned subtraction from wrapping. With 10 bytes and position 8,
  // a read of 4 gets 2, and the next gets 0, the end of the file.
  std::size_t n =
      std::min(size, data.size() - std::min(f.position, data.size()));
  if (read_chunk_ != 0) {
    n = std::min(n, read_chunk_);
  }
  std::memcpy(buffer, data.data() + f.position, n);
  f.position += n;
  return static_cast<std::ptrdiff_t>(n);
}

Handle TestFileSystem::CreateBeside(const std::string &target,
                                    std::string &path) noexcept {
  path.clear();
  if (!Proceed(Step::kCreate)) {
    return kNoFile;
  }
  try {
    // The number grows with each try, so a name already taken is passed over.
    do {
      path = target + ".tmp" + std::to_string(next_temporary_++);
    } while (names_.count(path) != 0);
    auto inode = std::make_shared<Inode>();
    // Entered in the current names only: until SyncDirectoryOf, a power loss may take the new name
    // away.
    names_[path] = inode;
    open_[next_handle_] = OpenFile{inode, 0};
  } catch (...) {
    path.clear();
    return kNoFile;
  }
  return next_handle_++;
}

bool TestFileSystem::Write(Handle file, const char *data,
                           std::size_t size) noexcept {
  if (!Proceed(Step::kWrite)) {
    return false;
  }
  const auto it = open_.find(file);
  if (it == open_.end()) {
    return false;
  }
  try {
    OpenFile &f = it->second;
    // Overwrites what is there and grows the file past its end: "XY" at position 2 turns "abcdef"
    // into "abXYef". The synced copy stays as it was until Sync.
    f.inode->data.replace(f.position, size, data, size);
    f.position += size;
  } catch (...) {
    return false;
  }
  return true;
}

bool TestFileSystem::Sync(Handle file) noexcept {
  if (!Proceed(Step::kSync)) {
    return false;
  }
  const auto it = open_.find(file);
  if (it == open_.end()) {
    return false;
  }
  try {
    it->second.inode->synced = it->second.inode->data;
  } catch (...) {
    return false;
  }
  return true;
}

bool TestFileSystem::Close(Handle file) noexcept {
  const bool ok = Proceed(Step::kClose);
  // A stopped system changes nothing, so here the handle stays open, unlike after a requested
  // failure.
  if (stopped_) {
    return false;
  }
  // As on POSIX, the handle is gone even when closing reports an error.
  return open_.erase(file) == 1 && ok;
}

bool TestFileSystem::Replace(const std::string &from,
                             const std::string &to) noexcept {
  if (!Proceed(Step::kReplace)) {
    return false;
  }
  const auto it = names_.find(from);
  if (it == names_.end()) {
    return false;
  }
  try {
    // Keeps the inode alive over the erase, which invalidates the iterator; this also makes
    // replacing a name by itself harmless.
    auto inode = it->second;
    names_.erase(it);
    names_[to] = std::move(inode);
  } catch (...) {
    return false;
  }
  return true;
}

// The path is ignored because all names live in one directory. The copied map shares its inodes
// with the current one, so names become durable here but contents only through Sync.
bool TestFileSystem::SyncDirectoryOf(const std::string &) noexcept {
  if (!Proceed(Step::kSyncDirectory)) {
    return false;
  }
  try {
    synced_names_ = names_;
  } catch (...) {
    return false;
  }
  return true;
}

// Takes away the current name only; the synced names keep theirs until the next SyncDirectoryOf,
// so a power loss can bring the file back.
bool TestFileSystem::Remove(const std::string &path) noexcept {
  if (!Proceed(Step::kRemove)) {
    return false;
  }
  return names_.erase(path) == 1;
}

} // namespace files
