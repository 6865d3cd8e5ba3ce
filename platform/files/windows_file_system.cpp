// The file interface over the Windows calls.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

#include "platform/files/platform_file_system.h"

namespace files {
namespace {

// The C runtime's calls take at most INT_MAX bytes at a time.
unsigned Portion(std::size_t size) {
  return static_cast<unsigned>(size < INT_MAX ? size : INT_MAX);
}

class WindowsFiles final : public FileSystem {
public:
  Handle OpenForReading(const std::string &path) noexcept override {
    const int fd = ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    return fd < 0 ? kNoFile : fd;
  }

  std::ptrdiff_t Read(Handle file, char *buffer,
                      std::size_t size) noexcept override {
    return ::_read(file, buffer, Portion(size));
  }

  // The new file takes the permissions the directory passes on.
  Handle CreateBeside(const std::string &target,
                      std::string &path) noexcept override {
    try {
      // A read-only record stays as it is, as it would for a program that
      // opened it for writing.
      const DWORD attributes = ::GetFileAttributesA(target.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        path.clear();
        return kNoFile;
      }
      static std::atomic<unsigned> counter{0};
      const std::string stem =
          target + ".tmp-" + std::to_string(::GetCurrentProcessId()) + "-";
      for (int attempt = 0; attempt < 100; ++attempt) {
        path = stem + std::to_string(counter++);
        const int fd =
            ::_open(path.c_str(),
                    _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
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
      const int n = ::_write(file, data, Portion(size));
      if (n <= 0) {
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  bool Sync(Handle file) noexcept override { return ::_commit(file) == 0; }

  bool Close(Handle file) noexcept override { return ::_close(file) == 0; }

  // Write-through: the call returns once the move is on the device.
  bool Replace(const std::string &from,
               const std::string &to) noexcept override {
    return ::MoveFileExA(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           0;
  }

  // Nothing left to do: Replace wrote the directory through already, and
  // Windows has no call that syncs a directory on its own.
  bool SyncDirectoryOf(const std::string &) noexcept override { return true; }

  bool Remove(const std::string &path) noexcept override {
    return ::_unlink(path.c_str()) == 0;
  }
};

} // namespace

FileSystem &PlatformFileSystem() noexcept {
  static WindowsFiles files;
  return files;
}

} // namespace files
