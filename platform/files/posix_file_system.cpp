// The file interface over POSIX calls.
#include "platform/files/platform_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace files {
namespace {

// The directory part of `path`: "." for a bare name.
std::string DirectoryOf(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that opening `path` reaches: `path` itself, or where its chain
// of symbolic links ends.  A record kept behind a link (a board sharing it
// with another) is then replaced where it is, and the link stays.  Empty
// for a loop of links or a path that cannot be looked at.
std::string FinalTarget(const std::string &path) {
  std::string place = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(place.c_str(), &info) != 0) {
      // A missing file is made where it is named, as opening would.
      return errno == ENOENT ? place : std::string();
    }
    if (!S_ISLNK(info.st_mode)) {
      return place;
    }
    std::string link(static_cast<std::size_t>(info.st_size) + 1, '\0');
    const ssize_t n = ::readlink(place.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
      return {}; // changed under us, or unreadable
    }
    link.resize(static_cast<std::size_t>(n));
    place = link.front() == '/' ? link : DirectoryOf(place) + "/" + link;
  }
  return {};
}

class PosixFiles final : public FileSystem {
public:
  Handle OpenForReading(const std::string &path) noexcept override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd < 0 ? kNoFile : fd;
  }

  std::ptrdiff_t Read(Handle file, char *buffer,
                      std::size_t size) noexcept override {
    for (;;) {
      const ssize_t n = ::read(file, buffer, size);
      if (n >= 0 || errno != EINTR) {
        return n;
      }
    }
  }

  Handle CreateBeside(const std::string &target,
                      std::string &path) noexcept override {
    try {
      const std::string place = FinalTarget(target);
      struct stat old {};
      const bool keep_mode = !place.empty() && ::stat(place.c_str(), &old) == 0;
      // A record that may not be written stays as it is, as it would for
      // a program that opened it for writing.
      if (place.empty() || (keep_mode && ::access(place.c_str(), W_OK) != 0)) {
        path.clear();
        return kNoFile;
      }
      // The process id keeps two hosts on one directory apart; the counter
      // steps past names a killed process may have left behind.
      static std::atomic<unsigned> counter{0};
      const std::string stem =
          place + ".tmp-" + std::to_string(::getpid()) + "-";
      for (int attempt = 0; attempt < 100; ++attempt) {
        path = stem + std::to_string(counter++);
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
          if (keep_mode) {
            // Best effort: the record is still written without it.
            (void)::fchmod(fd, old.st_mode & 07777);
          }
          return fd;
        }
        if (errno != EEXIST) {
          break;
        }
      }
    } catch (...) {
    }
    path.clear();
    return kNoFile;
  }

  bool Write(Handle file, const char *data,
             std::size_t size) noexcept override {
    while (size > 0) {
      const ssize_t n = ::write(file, data, size);
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  // The data and the file's size are what a reader needs back; the other
  // metadata (times) may come later.
  bool Sync(Handle file) noexcept override { return ::fdatasync(file) == 0; }

  bool Close(Handle file) noexcept override { return ::close(file) == 0; }

  bool Replace(const std::string &from,
               const std::string &to) noexcept override {
    try {
      const std::string place = FinalTarget(to);
      return !place.empty() && ::rename(from.c_str(), place.c_str()) == 0;
    } catch (...) {
      return false;
    }
  }

  bool SyncDirectoryOf(const std::string &path) noexcept override {
    try {
      const std::string place = FinalTarget(path);
      if (place.empty()) {
        return false;
      }
      const int fd = ::open(DirectoryOf(place).c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) {
        return false;
      }
      const bool synced = ::fsync(fd) == 0;
      return (::close(fd) == 0) && synced;
    } catch (...) {
      return false;
    }
  }

  bool Remove(const std::string &path) noexcept override {
    return ::unlink(path.c_str()) == 0;
  }
};

} // namespace

FileSystem &PlatformFileSystem() noexcept {
  static PosixFiles files;
  return files;
}

} // namespace files
