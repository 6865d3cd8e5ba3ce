// A file system that hands every call on, and fails those asked.
#include "tests/support/failing_file_system.h"

namespace files {

const char *StepName(Step step) noexcept {
  switch (step) {
  case Step::kFind:
    return "Find";
  case Step::kFollowLink:
    return "FollowLink";
  case Step::kOpen:
    return "Open";
  case Step::kOpenOrCreate:
    return "OpenOrCreate";
  case Step::kLock:
    return "Lock";
  case Step::kRead:
    return "Read";
  case Step::kCreate:
    return "Create";
  case Step::kWrite:
    return "Write";
  case Step::kWriteAt:
    return "WriteAt";
  case Step::kTruncate:
    return "Truncate";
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
  case Step::kSameFile:
    return "SameFile";
  case Step::kPresence:
    return "Presence";
  case Step::kSetOwner:
    return "SetOwner";
  case Step::kSetMode:
    return "SetMode";
  case Step::kDescribeDirectory:
    return "DescribeDirectory";
  }
  return "?";
}

void FailingFileSystem::FailAt(Step step, int times, Error error, int after) {
  auto &queue = failures_[step];
  queue.insert(queue.begin(), static_cast<std::size_t>(after), std::nullopt);
  queue.insert(queue.begin(), static_cast<std::size_t>(times), error);
}

void FailingFileSystem::StopAfter(int operations) {
  operations_left_ = operations;
}

Error FailingFileSystem::Proceed(Step step) noexcept {
  try {
    steps_.push_back(step);
  } catch (...) {
  }
  if (!stopped_ && operations_left_ == 0) {
    stopped_ = true;
  }
  if (stopped_) {
    return Error::kFailed;
  }
  if (operations_left_ > 0) {
    --operations_left_;
  }
  auto it = failures_.find(step);
  if (it != failures_.end() && !it->second.empty()) {
    const std::optional<Error> next = it->second.back();
    it->second.pop_back();
    return next.value_or(Error::kNone);
  }
  return Error::kNone;
}

Error FailingFileSystem::Find(const std::string &path, Place &place) noexcept {
  if (const Error error = Proceed(Step::kFind); error != Error::kNone) {
    place = Place{};
    return error;
  }
  const Error error = FileSystemWrapper::Find(path, place);
  if (error == Error::kNone) {
    try {
      directories_.insert(place.directory);
    } catch (...) {
    }
  }
  return error;
}

Error FailingFileSystem::FollowLink(Place &place) noexcept {
  if (const Error error = Proceed(Step::kFollowLink); error != Error::kNone) {
    return error;
  }
  // The place may now be held by another directory, which is the place's
  // as Find's was.
  const Handle before = place.directory;
  const Error error = FileSystemWrapper::FollowLink(place);
  if (error == Error::kNone && place.directory != before &&
      directories_.erase(before) == 1) {
    try {
      directories_.insert(place.directory);
    } catch (...) {
    }
  }
  return error;
}

Error FailingFileSystem::Open(const Place &place, const std::string &name,
                              OpenFile &opened) noexcept {
  if (const Error error = Proceed(Step::kOpen); error != Error::kNone) {
    opened = OpenFile{};
    return error;
  }
  return FileSystemWrapper::Open(place, name, opened);
}

Error FailingFileSystem::OpenOrCreate(const Place &place,
                                      const std::string &name, OpenFile &opened,
                                      bool &created) noexcept {
  if (const Error error = Proceed(Step::kOpenOrCreate); error != Error::kNone) {
    opened = OpenFile{};
    created = false;
    return error;
  }
  return FileSystemWrapper::OpenOrCreate(place, name, opened, created);
}

Error FailingFileSystem::Lock(Handle file, std::chrono::milliseconds wait,
                              LockKind kind) noexcept {
  if (const Error error = Proceed(Step::kLock); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::Lock(file, wait, kind);
}

Error FailingFileSystem::SameFile(const Place &place, const std::string &name,
                                  const OpenFile &file) noexcept {
  if (const Error error = Proceed(Step::kSameFile); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::SameFile(place, name, file);
}

Error FailingFileSystem::Presence(const Place &place,
                                  const std::string &name) noexcept {
  if (const Error error = Proceed(Step::kPresence); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::Presence(place, name);
}

Error FailingFileSystem::DescribeDirectory(const Place &place,
                                           OpenFile &info) noexcept {
  if (const Error error = Proceed(Step::kDescribeDirectory);
      error != Error::kNone) {
    info = OpenFile{};
    return error;
  }
  return FileSystemWrapper::DescribeDirectory(place, info);
}

Error FailingFileSystem::SetOwner(Handle file, std::uint32_t owner,
                                  std::uint32_t group) noexcept {
  if (const Error error = Proceed(Step::kSetOwner); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::SetOwner(file, owner, group);
}

Error FailingFileSystem::SetMode(Handle file, unsigned mode) noexcept {
  if (const Error error = Proceed(Step::kSetMode); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::SetMode(file, mode);
}

Error FailingFileSystem::Read(Handle file, char *buffer, std::size_t size,
                              std::size_t &got) noexcept {
  if (const Error error = Proceed(Step::kRead); error != Error::kNone) {
    got = 0;
    return error;
  }
  return FileSystemWrapper::Read(file, buffer, size, got);
}

Error FailingFileSystem::CreateExclusive(const Place &place,
                                         const std::string &name, unsigned mode,
                                         Handle &file) noexcept {
  if (const Error error = Proceed(Step::kCreate); error != Error::kNone) {
    file = kNoFile;
    return error;
  }
  return FileSystemWrapper::CreateExclusive(place, name, mode, file);
}

Error FailingFileSystem::Write(Handle file, const char *data,
                               std::size_t size) noexcept {
  if (const Error error = Proceed(Step::kWrite); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::Write(file, data, size);
}

Error FailingFileSystem::WriteAt(Handle file, std::uint64_t offset,
                                 const char *data, std::size_t size) noexcept {
  if (const Error error = Proceed(Step::kWriteAt); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::WriteAt(file, offset, data, size);
}

Error FailingFileSystem::Truncate(Handle file, std::uint64_t size) noexcept {
  if (const Error error = Proceed(Step::kTruncate); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::Truncate(file, size);
}

Error FailingFileSystem::Sync(Handle file) noexcept {
  if (const Error error = Proceed(Step::kSync); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::Sync(file);
}

Error FailingFileSystem::Close(Handle file) noexcept {
  if (directories_.erase(file) == 1) {
    return FileSystemWrapper::Close(file);
  }
  const Error error = Proceed(Step::kClose);
  if (stopped_) {
    return Error::kFailed;
  }
  // As on POSIX, the handle is gone even when closing reports an error.
  const Error closed = FileSystemWrapper::Close(file);
  return error != Error::kNone ? error : closed;
}

Error FailingFileSystem::Replace(const Place &place,
                                 const std::string &from) noexcept {
  if (const Error error = Proceed(Step::kReplace); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::Replace(place, from);
}

Error FailingFileSystem::SyncDirectory(const Place &place) noexcept {
  if (const Error error = Proceed(Step::kSyncDirectory);
      error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::SyncDirectory(place);
}

Error FailingFileSystem::Remove(const Place &place, const std::string &name,
                                std::uint32_t owner_too) noexcept {
  if (const Error error = Proceed(Step::kRemove); error != Error::kNone) {
    return error;
  }
  return FileSystemWrapper::Remove(place, name, owner_too);
}

} // namespace files
