// The file interface over POSIX calls.
//
// Every path is resolved once, component by component, from an open
// directory: a directory is entered with O_NOFOLLOW and a symbolic link is
// read and followed by hand only when it is trusted, so nothing a link
// swapped in between two calls can redirect a write.  Files are then
// opened relative to the directory the resolution ended in.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/files/platform_file_system.h"
#include "platform/files/timed_lock.h"

namespace files {
namespace {

constexpr int kMaxLinks = 40; // as the kernel's own limit

// This process's user and group, read once and kept while nothing can
// have changed them: they are read again after a fork (the page that keeps
// them is wiped in the child), after the system refused something (the
// host may have changed its ids) and when a module starts on a line
// (ForgetSelf).  Without such a page they are read every time.
class KnownSelf {
public:
  KnownSelf() {
    void *page = ::mmap(nullptr, kPage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
      return;
    }
    if (::madvise(page, kPage, MADV_WIPEONFORK) != 0) {
      ::munmap(page, kPage);
      return;
    }
    kept_ = new (page) Kept;
  }
  ~KnownSelf() {
    if (kept_ != nullptr) {
      ::munmap(kept_, kPage);
    }
  }
  KnownSelf(const KnownSelf &) = delete;
  KnownSelf &operator=(const KnownSelf &) = delete;

  Identity Get() {
    if (kept_ != nullptr && kept_->known.load(std::memory_order_acquire)) {
      const std::uint64_t ids = kept_->ids.load(std::memory_order_relaxed);
      return {static_cast<std::uint32_t>(ids >> 32),
              static_cast<std::uint32_t>(ids)};
    }
    const Identity self{static_cast<std::uint32_t>(::geteuid()),
                        static_cast<std::uint32_t>(::getegid())};
    if (kept_ != nullptr) {
      kept_->ids.store(std::uint64_t{self.user} << 32 | self.group,
                       std::memory_order_relaxed);
      kept_->known.store(1, std::memory_order_release);
    }
    return self;
  }
  void Forget() {
    if (kept_ != nullptr) {
      kept_->known.store(0, std::memory_order_release);
    }
  }

private:
  // All zero is "not known": what a wiped page holds.
  struct Kept {
    std::atomic<std::uint32_t> known{0};
    std::atomic<std::uint64_t> ids{0};
  };
  static constexpr std::size_t kPage = 4096;
  Kept *kept_ = nullptr;
};

KnownSelf &KnownIds() {
  static KnownSelf self;
  return self;
}

std::uint32_t MyUser() { return KnownIds().Get().user; }

Error FromErrno(int code) {
  switch (code) {
  case ENOENT:
    return Error::kMissing;
  case EEXIST:
    return Error::kExists;
  case EACCES:
  case EPERM:
    KnownIds().Forget();
    return Error::kNoAccess;
  case EROFS:
  case ETXTBSY:
    return Error::kReadOnly;
  case ENOSPC:
  case EDQUOT:
    return Error::kNoSpace;
  case ELOOP:
    return Error::kUntrustedLink; // O_NOFOLLOW met a link
  case EISDIR:
  case ENXIO:
  case ENODEV:
  case ENOTDIR:
    return Error::kNotRegular;
  case ESTALE:
    return Error::kStale;
  case ENOTCONN:
  case ECONNABORTED:
  case ECONNREFUSED:
  case ECONNRESET:
  case EHOSTDOWN:
  case EHOSTUNREACH:
  case ENETDOWN:
  case ENETUNREACH:
    return Error::kNotConnected;
  default:
    return Error::kFailed;
  }
}

Error LastError() { return FromErrno(errno); }

// Writes all `size` bytes through `write_some` (write or pwrite), which may
// take fewer at a time or be interrupted.
template <typename WriteSome>
Error WriteAll(const char *data, std::size_t size, WriteSome write_some) {
  while (size > 0) {
    const ssize_t n = write_some(data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return LastError();
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return Error::kNone;
}

// Splits a path into its components; "." and empty ones are dropped.
void PushComponents(const std::string &path, std::vector<std::string> &stack) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) {
      slash = path.size();
    }
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = slash + 1;
  }
  // The stack is taken from its back: the first component goes last.
  stack.insert(stack.end(), parts.rbegin(), parts.rend());
}

int OpenDirectory(int at, const char *name) {
  return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A link may be followed when it belongs to us or to the owner of the
// directory holding it, who could have replaced it anyway; such a link of
// another user leads only to a file that user owns (`required_owner`,
// which must then be one user for the whole walk).
bool Trusted(const struct stat &link, int directory,
             std::uint32_t &required_owner) {
  if (link.st_uid == MyUser()) {
    return true;
  }
  struct stat holder {};
  if (::fstat(directory, &holder) != 0 || link.st_uid != holder.st_uid) {
    return false;
  }
  if (required_owner != kNoOwner && required_owner != link.st_uid) {
    return false;
  }
  required_owner = static_cast<std::uint32_t>(link.st_uid);
  return true;
}

// Whether `user` could make a file in `directory`, as far as the
// permission bits tell: its own writable directory, or one that anyone
// may write.
bool MayCreate(int directory, std::uint32_t user) {
  struct stat info {};
  if (::fstat(directory, &info) != 0) {
    return false;
  }
  return (info.st_uid == user && (info.st_mode & S_IWUSR) != 0) ||
         (info.st_mode & S_IWOTH) != 0;
}

// Whether `user` may look names up in `directory`, as far as the
// permission bits tell for sure: the owner's bits for its owner, and for
// anyone else both the group's and the others' (whether `user` is in the
// group is not known here).
bool MaySearch(int directory, std::uint32_t user) {
  struct stat info {};
  if (user == 0) {
    return true;
  }
  if (::fstat(directory, &info) != 0) {
    return false;
  }
  if (info.st_uid == user) {
    return (info.st_mode & S_IXUSR) != 0;
  }
  return (info.st_mode & S_IXGRP) != 0 && (info.st_mode & S_IXOTH) != 0;
}

// What `info` says about an open file.
void Describe(const struct stat &info, OpenFile &opened) {
  opened.mode = info.st_mode & 07777;
  opened.size = static_cast<std::uint64_t>(info.st_size);
  opened.links = static_cast<std::uint64_t>(info.st_nlink);
  opened.owner = static_cast<std::uint32_t>(info.st_uid);
  opened.group = static_cast<std::uint32_t>(info.st_gid);
  opened.device = static_cast<std::uint64_t>(info.st_dev);
  opened.inode = static_cast<std::uint64_t>(info.st_ino);
}

// The failure of an fstat on an open file: its own reason (a stale handle,
// a share gone), never "not a regular file".
Error StatError() { return LastError(); }

// Takes `fd` into `opened` when it is a regular file, closing it when it is
// not or cannot be looked at.
Error AdoptRegular(int fd, bool writable, OpenFile &opened) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const Error error = StatError();
    ::close(fd);
    return error;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Error::kNotRegular;
  }
  opened.file = fd;
  opened.writable = writable;
  Describe(info, opened);
  return Error::kNone;
}

// The link's text; empty when it cannot be read whole.
std::string ReadLink(int directory, const std::string &name, off_t size) {
  std::string text(static_cast<std::size_t>(size > 0 ? size : PATH_MAX) + 1,
                   '\0');
  const ssize_t n =
      ::readlinkat(directory, name.c_str(), text.data(), text.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) {
    return {};
  }
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// The process's file mode mask, read once; every bit when it cannot be
// read, so that the mode is then always set afterwards.
unsigned FileModeMask() {
  static const unsigned mask = [] {
    unsigned value = 07777;
    if (std::FILE *status = std::fopen("/proc/self/status", "re")) {
      char line[128];
      while (std::fgets(line, sizeof line, status) != nullptr) {
        unsigned read = 0;
        if (std::sscanf(line, "Umask: %o", &read) == 1) {
          value = read;
          break;
        }
      }
      std::fclose(status);
    }
    return value;
  }();
  return mask;
}

class PosixFiles final : public FileSystem {
public:
  Error Find(const std::string &path, Place &place) noexcept override {
    try {
      place = Place{};
      std::vector<std::string> stack;
      PushComponents(path, stack);
      if (stack.empty()) {
        return Error::kNotRegular;
      }
      const bool absolute = path.front() == '/';
      int directory = OpenDirectory(AT_FDCWD, absolute ? "/" : ".");
      if (directory < 0 && errno == ESTALE && !absolute) {
        // The current directory is on a share whose server forgot it:
        // looked up again by its name, it is found as the share has it now.
        return FindFromCurrentPath(std::move(stack), place);
      }
      if (directory < 0) {
        return LastError();
      }
      // The last name is looked at by Open, which meets a link there as
      // kIsLink: one system call less for the usual record.
      return Walk(directory, std::string(absolute ? 1 : 0, '/'),
                  std::move(stack), false, place);
    } catch (...) {
      return Error::kFailed;
    }
  }

  Error FollowLink(Place &place) noexcept override {
    try {
      const int directory = ::dup(place.directory);
      if (directory < 0) {
        return LastError();
      }
      Place found;
      const Error error =
          Walk(directory, place.directory_path,
               std::vector<std::string>{place.name}, true, found);
      if (error != Error::kNone) {
        return error;
      }
      ::close(place.directory);
      place = std::move(found);
      return Error::kNone;
    } catch (...) {
      return Error::kFailed;
    }
  }

  Error Open(const Place &place, const std::string &name,
             OpenFile &opened) noexcept override {
    opened = OpenFile{};
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool for_writing = true;
    int fd = ::openat(place.directory, name.c_str(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS ||
                   errno == ETXTBSY)) {
      for_writing = false;
      fd = ::openat(place.directory, name.c_str(), O_RDONLY | kFlags);
    }
    if (fd < 0) {
      return errno == ELOOP ? Error::kIsLink : LastError();
    }
    const Error adopted = AdoptRegular(fd, for_writing, opened);
    // Open for writing is not enough: a file whose bits forbid writing
    // counts as read-only.
    if (adopted == Error::kNone) {
      opened.writable = for_writing && (opened.mode & 0222) != 0;
    }
    return adopted;
  }

  Error OpenOrCreate(const Place &place, const std::string &name,
                     OpenFile &opened, bool &created) noexcept override {
    opened = OpenFile{};
    created = false;
    constexpr int kFlags =
        O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const mode_t bits = LockFileMode(0666 & ~FileModeMask());
    int fd = -1;
    for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
      fd = ::openat(place.directory, name.c_str(), kFlags);
      if (fd >= 0 || errno != ENOENT) {
        break;
      }
      if (!place.may_create) {
        return Error::kReadOnly;
      }
      fd = ::openat(place.directory, name.c_str(), kFlags | O_CREAT | O_EXCL,
                    bits);
      if (fd >= 0) {
        created = true;
      } else if (errno == EACCES || errno == EPERM || errno == EROFS) {
        return Error::kReadOnly; // the directory may not be written
      } else if (errno != EEXIST) {
        break; // EEXIST: made by another process meanwhile; open it
      }
    }
    if (fd < 0) {
      return LastError();
    }
    // Opened without following a link and without waiting, so whatever it
    // is could neither redirect nor hold up the call; only a regular file
    // is used.
    return AdoptRegular(fd, true, opened);
  }

  Error Lock(Handle file, std::chrono::milliseconds wait,
             LockKind kind) noexcept override {
    for (;;) {
      struct flock region {};
      region.l_type = kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
      region.l_whence = SEEK_SET;
      // Open-file-description locks belong to the open file, not the
      // process, so two slots of one process exclude each other too; where
      // the kernel lacks them, process locks do between processes.
      const bool description_locks = description_locks_.load();
      const int command = description_locks ? F_OFD_SETLKW : F_SETLKW;
      if (TimedLock(file, command, &region, wait) == 0) {
        return Error::kNone;
      }
      if (errno == EINVAL && description_locks) {
        description_locks_ = false;
        continue;
      }
      if (errno == EACCES || errno == EAGAIN) {
        return Error::kBusy;
      }
      // ENOLCK: the file system has no locks; EBADF: a shared lock asked
      // of a file not open for reading, or an exclusive one of a file not
      // open for writing.
      return errno == ESTALE || errno == ENOTCONN ? LastError()
                                                  : Error::kFailed;
    }
  }

  Error SameFile(const Place &place, const std::string &name,
                 const OpenFile &file) noexcept override {
    struct stat info {};
    if (::fstatat(place.directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) !=
        0) {
      return LastError();
    }
    return static_cast<std::uint64_t>(info.st_dev) == file.device &&
                   static_cast<std::uint64_t>(info.st_ino) == file.inode
               ? Error::kNone
               : Error::kChanged;
  }

  Error Presence(const Place &place,
                 const std::string &name) noexcept override {
    struct stat info {};
    return ::fstatat(place.directory, name.c_str(), &info,
                     AT_SYMLINK_NOFOLLOW) == 0
               ? Error::kExists
               : LastError();
  }

  Identity Self() noexcept override { return KnownIds().Get(); }
  void ForgetSelf() noexcept override { KnownIds().Forget(); }

  Error DescribeDirectory(const Place &place,
                          OpenFile &info) noexcept override {
    info = OpenFile{};
    struct stat st {};
    if (::fstat(place.directory, &st) != 0) {
      return LastError();
    }
    Describe(st, info);
    return Error::kNone;
  }

  Error SetOwner(Handle file, std::uint32_t owner,
                 std::uint32_t group) noexcept override {
    return ::fchown(file, static_cast<uid_t>(owner),
                    static_cast<gid_t>(group)) == 0
               ? Error::kNone
               : LastError();
  }

  Error SetMode(Handle file, unsigned mode) noexcept override {
    return ::fchmod(file, static_cast<mode_t>(mode & 07777)) == 0 ? Error::kNone
                                                                  : LastError();
  }

  Error Read(Handle file, char *buffer, std::size_t size,
             std::size_t &got) noexcept override {
    got = 0;
    for (;;) {
      const ssize_t n = ::read(file, buffer, size);
      if (n >= 0) {
        got = static_cast<std::size_t>(n);
        return Error::kNone;
      }
      if (errno != EINTR) {
        return LastError();
      }
    }
  }

  Error CreateExclusive(const Place &place, const std::string &name,
                        unsigned mode, Handle &file) noexcept override {
    file = kNoFile;
    if (!place.may_create) {
      return Error::kNoAccess;
    }
    const bool usual = mode == kUsualMode;
    const mode_t bits = usual ? 0666 : static_cast<mode_t>(mode & 07777);
    const int fd =
        ::openat(place.directory, name.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, bits);
    if (fd < 0) {
      return LastError();
    }
    // The mode mask may take bits the old file had; only then is the mode
    // set again.  Best effort: the record is still written without it.
    if (!usual && (bits & FileModeMask()) != 0) {
      (void)::fchmod(fd, bits);
    }
    file = fd;
    return Error::kNone;
  }

  Error Write(Handle file, const char *data,
              std::size_t size) noexcept override {
    return WriteAll(data, size, [file](const char *from, std::size_t n) {
      return ::write(file, from, n);
    });
  }

  Error WriteAt(Handle file, std::uint64_t offset, const char *data,
                std::size_t size) noexcept override {
    return WriteAll(data, size,
                    [file, &offset](const char *from, std::size_t n) {
                      const ssize_t written =
                          ::pwrite(file, from, n, static_cast<off_t>(offset));
                      if (written > 0) {
                        offset += static_cast<std::uint64_t>(written);
                      }
                      return written;
                    });
  }

  Error Truncate(Handle file, std::uint64_t size) noexcept override {
    return ::ftruncate(file, static_cast<off_t>(size)) == 0 ? Error::kNone
                                                            : LastError();
  }

  // The data and the file's size are what a reader needs back; the other
  // metadata (times) may come later.
  Error Sync(Handle file) noexcept override {
    return ::fdatasync(file) == 0 ? Error::kNone : LastError();
  }

  Error Close(Handle file) noexcept override {
    if (file < 0) {
      return Error::kFailed;
    }
    return ::close(file) == 0 ? Error::kNone : LastError();
  }

  Error Replace(const Place &place, const std::string &from) noexcept override {
    return ::renameat(place.directory, from.c_str(), place.directory,
                      place.name.c_str()) == 0
               ? Error::kNone
               : LastError();
  }

  Error SyncDirectory(const Place &place) noexcept override {
    return ::fsync(place.directory) == 0 ? Error::kNone : LastError();
  }

  Error Remove(const Place &place, const std::string &name,
               std::uint32_t owner_too) noexcept override {
    struct stat info {};
    if (::fstatat(place.directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) !=
        0) {
      return LastError();
    }
    if (!S_ISREG(info.st_mode)) {
      return S_ISLNK(info.st_mode) ? Error::kIsLink : Error::kNotRegular;
    }
    if (info.st_uid != MyUser() && info.st_uid != owner_too) {
      return Error::kOtherOwner;
    }
    return ::unlinkat(place.directory, name.c_str(), 0) == 0 ? Error::kNone
                                                             : LastError();
  }

private:
  // Find's walk for a relative path from the current directory's name,
  // when the current directory itself answers ESTALE.
  Error FindFromCurrentPath(std::vector<std::string> stack, Place &place) {
    std::string current(PATH_MAX, '\0');
    if (::getcwd(current.data(), current.size()) == nullptr ||
        current.front() != '/') {
      return Error::kStale;
    }
    current.resize(std::strlen(current.c_str()));
    const int root = OpenDirectory(AT_FDCWD, "/");
    if (root < 0) {
      return LastError();
    }
    std::vector<std::string> path;
    PushComponents(current, path);
    stack.insert(stack.end(), path.begin(), path.end());
    return Walk(root, "/", std::move(stack), false, place);
  }

  // Walks the names on `stack` (the first at its back) from `directory`,
  // which it owns, entering directories and following trusted links.  The
  // last name is examined only with `examine_last`.
  Error Walk(int directory, std::string directory_path,
             std::vector<std::string> stack, bool examine_last, Place &place) {
    place = Place{};
    int links = 0;
    bool last_is_link_target = false;
    std::uint32_t required_owner = kNoOwner;
    const auto fail = [&](Error error) {
      ::close(directory);
      return error;
    };
    // The end of the walk: the last name in `directory`.
    const auto found = [&](const std::string &name, bool exists) {
      place = Place{directory, directory_path, name, exists};
      place.may_create =
          required_owner == kNoOwner || MayCreate(directory, required_owner);
      return Error::kNone;
    };
    while (!stack.empty()) {
      const std::string name = std::move(stack.back());
      stack.pop_back();
      const bool last = stack.empty();
      if (last && !examine_last && !last_is_link_target) {
        return found(name, false);
      }
      // Another user's link leads only where that user could go: every
      // directory looked in from there on must be one they may search.
      if (required_owner != kNoOwner && !MaySearch(directory, required_owner)) {
        return fail(Error::kUntrustedLink);
      }
      struct stat info {};
      if (::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT && last) {
          if (last_is_link_target) {
            return fail(Error::kUntrustedLink); // never made through a link
          }
          return found(name, false);
        }
        return fail(LastError());
      }
      if (S_ISLNK(info.st_mode)) {
        // A loop of links leads to no file either.
        if (++links > kMaxLinks || !Trusted(info, directory, required_owner)) {
          return fail(Error::kUntrustedLink);
        }
        const std::string target = ReadLink(directory, name, info.st_size);
        if (target.empty()) {
          return fail(Error::kFailed);
        }
        if (target.front() == '/') {
          const int root = OpenDirectory(AT_FDCWD, "/");
          if (root < 0) {
            return fail(LastError());
          }
          ::close(directory);
          directory = root;
          directory_path.assign(1, '/');
        }
        if (last) {
          last_is_link_target = true;
        }
        const std::size_t before = stack.size();
        PushComponents(target, stack);
        if (stack.size() == before) {
          return fail(Error::kUntrustedLink); // a link to a directory
        }
        continue;
      }
      if (last) {
        if (last_is_link_target && !S_ISREG(info.st_mode)) {
          return fail(Error::kUntrustedLink);
        }
        // Another user's link shows and writes only what that user owns.
        if (required_owner != kNoOwner && info.st_uid != required_owner) {
          return fail(Error::kUntrustedLink);
        }
        return found(name, true);
      }
      if (!S_ISDIR(info.st_mode)) {
        return fail(Error::kNotRegular);
      }
      const int next = OpenDirectory(directory, name.c_str());
      if (next < 0) {
        return fail(LastError());
      }
      ::close(directory);
      directory = next;
      directory_path += name;
      directory_path += '/';
    }
    return fail(Error::kFailed);
  }

  std::atomic<bool> description_locks_{true};
};

} // namespace

FileSystem &PlatformFileSystem() noexcept {
  static PosixFiles files;
  return files;
}

} // namespace files
