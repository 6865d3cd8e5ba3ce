// The file interface over the Windows calls.
//
// Windows names directories by path only, so a place holds its directory
// as a path.  A reparse point (symbolic link or junction) at the record,
// the lock file or the new file is never followed: Windows offers no owner
// rule for them, and making one needs a privilege a board rarely has.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

#include "platform/files/platform_file_system.h"

namespace files {
namespace {

constexpr auto kFirstPause = std::chrono::milliseconds(1);
constexpr auto kLongestPause = std::chrono::milliseconds(50);

// The C runtime's calls take at most INT_MAX bytes at a time.
unsigned Portion(std::size_t size) {
  return static_cast<unsigned>(size < INT_MAX ? size : INT_MAX);
}

Error FromWindows(DWORD code) {
  switch (code) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
    return Error::kMissing;
  case ERROR_FILE_EXISTS:
  case ERROR_ALREADY_EXISTS:
    return Error::kExists;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
    return Error::kNoAccess;
  case ERROR_WRITE_PROTECT:
    return Error::kReadOnly;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
    return Error::kNoSpace;
  case ERROR_LOCK_VIOLATION:
    return Error::kBusy;
  default:
    return Error::kFailed;
  }
}

Error LastError() { return FromWindows(::GetLastError()); }

Error FromErrno() {
  switch (errno) {
  case ENOSPC:
    return Error::kNoSpace;
  case EACCES:
    return Error::kNoAccess;
  default:
    return Error::kFailed;
  }
}

std::string Full(const Place &place, const std::string &name) {
  return place.directory_path + name;
}

HANDLE OsHandle(Handle file) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(file));
}

// A C runtime descriptor over `handle`; kNoFile (and the handle closed)
// when none is left.
Handle Descriptor(HANDLE handle, int flags) {
  const int fd =
      ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    return kNoFile;
  }
  return fd;
}

// What the system says about an open file.
void Describe(const BY_HANDLE_FILE_INFORMATION &info, OpenFile &opened) {
  opened.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                info.nFileSizeLow;
  opened.links = info.nNumberOfLinks;
  opened.device = info.dwVolumeSerialNumber;
  opened.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                 info.nFileIndexLow;
}

class WindowsFiles final : public FileSystem {
public:
  Error Find(const std::string &path, Place &place) noexcept override {
    try {
      place = Place{};
      const std::size_t slash = path.find_last_of("/\\");
      place.directory_path = slash == std::string::npos
                                 ? std::string()
                                 : path.substr(0, slash + 1);
      place.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
      if (place.name.empty()) {
        return Error::kNotRegular;
      }
      const DWORD attributes = ::GetFileAttributesA(path.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A missing file has a place only in a directory that is there.
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_NOT_FOUND) {
          return FromWindows(code);
        }
        if (!place.directory_path.empty()) {
          const DWORD directory =
              ::GetFileAttributesA(place.directory_path.c_str());
          if (directory == INVALID_FILE_ATTRIBUTES ||
              (directory & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return Error::kMissing;
          }
        }
        return Error::kNone;
      }
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return Error::kUntrustedLink;
      }
      place.exists = true;
      return Error::kNone;
    } catch (...) {
      return Error::kFailed;
    }
  }

  // Find and Open refuse every reparse point, so none is ever followed.
  Error FollowLink(Place &) noexcept override { return Error::kUntrustedLink; }

  Error Open(const Place &place, const std::string &name,
             OpenFile &opened) noexcept override {
    opened = OpenFile{};
    try {
      const std::string path = Full(place, name);
      // Others may replace the file while it is open, as on POSIX.
      constexpr DWORD kShare =
          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
      bool for_writing = true;
      HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                               kShare, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (h == INVALID_HANDLE_VALUE &&
          ::GetLastError() == ERROR_ACCESS_DENIED) {
        for_writing = false;
        h = ::CreateFileA(path.c_str(), GENERIC_READ, kShare, nullptr,
                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      }
      if (h == INVALID_HANDLE_VALUE) {
        const Error error = LastError();
        const DWORD attributes = ::GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          return Error::kNotRegular;
        }
        return error;
      }
      BY_HANDLE_FILE_INFORMATION info{};
      if (::GetFileType(h) != FILE_TYPE_DISK ||
          !::GetFileInformationByHandle(h, &info) ||
          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::CloseHandle(h);
        return Error::kNotRegular;
      }
      if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        ::CloseHandle(h);
        return Error::kUntrustedLink;
      }
      const bool read_only =
          (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
      opened.file = Descriptor(h, for_writing ? _O_RDWR : _O_RDONLY);
      if (opened.file == kNoFile) {
        return Error::kFailed;
      }
      opened.writable = for_writing && !read_only;
      opened.mode = read_only ? 0444 : 0666;
      Describe(info, opened);
      return Error::kNone;
    } catch (...) {
      return Error::kFailed;
    }
  }

  Error OpenOrCreate(const Place &place, const std::string &name,
                     OpenFile &opened, bool &created) noexcept override {
    opened = OpenFile{};
    created = false;
    try {
      const std::string path = Full(place, name);
      HANDLE h = ::CreateFileA(
          path.c_str(), GENERIC_READ | GENERIC_WRITE,
          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
          nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        const Error error = LastError();
        if (error == Error::kNoAccess &&
            ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
          return Error::kReadOnly; // the directory may not be written
        }
        return error;
      }
      created = ::GetLastError() != ERROR_ALREADY_EXISTS;
      BY_HANDLE_FILE_INFORMATION info{};
      if (::GetFileType(h) != FILE_TYPE_DISK ||
          !::GetFileInformationByHandle(h, &info) ||
          (info.dwFileAttributes &
           (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        ::CloseHandle(h);
        created = false;
        return Error::kNotRegular;
      }
      opened.file = Descriptor(h, _O_RDWR);
      opened.writable = true;
      opened.mode = 0666;
      Describe(info, opened);
      return opened.file == kNoFile ? Error::kFailed : Error::kNone;
    } catch (...) {
      return Error::kFailed;
    }
  }

  // LockFileEx waits without a time limit unless the file was opened for
  // overlapped input and output, which the C runtime's descriptors are
  // not: the wait polls, with short pauses.
  Error Lock(Handle file, std::chrono::milliseconds wait,
             LockKind kind) noexcept override {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    auto pause = kFirstPause;
    for (;;) {
      OVERLAPPED whole{};
      const DWORD exclusive =
          kind == LockKind::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
      if (::LockFileEx(OsHandle(file), exclusive | LOCKFILE_FAIL_IMMEDIATELY, 0,
                       MAXDWORD, MAXDWORD, &whole)) {
        return Error::kNone;
      }
      const DWORD code = ::GetLastError();
      if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
        return Error::kFailed;
      }
      const auto now = Clock::now();
      if (now >= deadline) {
        return Error::kBusy;
      }
      const auto nap = std::min<Clock::duration>(pause, deadline - now);
      ::Sleep(static_cast<DWORD>(
          std::chrono::duration_cast<std::chrono::milliseconds>(nap).count() +
          1));
      pause = std::min(pause * 2, kLongestPause);
    }
  }

  Error SameFile(const Place &place, const std::string &name,
                 const OpenFile &file) noexcept override {
    try {
      HANDLE h = ::CreateFileA(
          Full(place, name).c_str(), 0,
          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        return LastError();
      }
      BY_HANDLE_FILE_INFORMATION info{};
      const bool known = ::GetFileInformationByHandle(h, &info) != 0;
      ::CloseHandle(h);
      if (!known) {
        return Error::kFailed;
      }
      OpenFile now;
      Describe(info, now);
      return now.device == file.device && now.inode == file.inode
                 ? Error::kNone
                 : Error::kChanged;
    } catch (...) {
      return Error::kFailed;
    }
  }

  Error Presence(const Place &place,
                 const std::string &name) noexcept override {
    try {
      return ::GetFileAttributesA(Full(place, name).c_str()) !=
                     INVALID_FILE_ATTRIBUTES
                 ? Error::kExists
                 : LastError();
    } catch (...) {
      return Error::kFailed;
    }
  }

  // Windows files have no owner this module compares, and no mode beyond
  // read-only: a board there is one user's.
  Identity Self() noexcept override { return {}; }
  Error DescribeDirectory(const Place &, OpenFile &info) noexcept override {
    info = OpenFile{};
    return Error::kNone;
  }
  Error SetOwner(Handle, std::uint32_t, std::uint32_t) noexcept override {
    return Error::kNone;
  }
  Error SetMode(Handle, unsigned) noexcept override { return Error::kNone; }

  Error Read(Handle file, char *buffer, std::size_t size,
             std::size_t &got) noexcept override {
    got = 0;
    const int n = ::_read(file, buffer, Portion(size));
    if (n < 0) {
      return FromErrno();
    }
    got = static_cast<std::size_t>(n);
    return Error::kNone;
  }

  // The new file takes the permissions the directory passes on; only a
  // read-only record stays read-only, and that one is never replaced.
  Error CreateExclusive(const Place &place, const std::string &name, unsigned,
                        Handle &file) noexcept override {
    file = kNoFile;
    try {
      HANDLE h = ::CreateFileA(Full(place, name).c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        return LastError();
      }
      file = Descriptor(h, _O_WRONLY);
      return file == kNoFile ? Error::kFailed : Error::kNone;
    } catch (...) {
      return Error::kFailed;
    }
  }

  Error Write(Handle file, const char *data,
              std::size_t size) noexcept override {
    while (size > 0) {
      const int n = ::_write(file, data, Portion(size));
      if (n <= 0) {
        return FromErrno();
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return Error::kNone;
  }

  Error WriteAt(Handle file, std::uint64_t offset, const char *data,
                std::size_t size) noexcept override {
    if (::_lseeki64(file, static_cast<__int64>(offset), SEEK_SET) < 0) {
      return Error::kFailed;
    }
    return Write(file, data, size);
  }

  Error Truncate(Handle file, std::uint64_t size) noexcept override {
    return ::_chsize_s(file, static_cast<__int64>(size)) == 0 ? Error::kNone
                                                              : FromErrno();
  }

  Error Sync(Handle file) noexcept override {
    return ::_commit(file) == 0 ? Error::kNone : FromErrno();
  }

  Error Close(Handle file) noexcept override {
    if (file < 0) {
      return Error::kFailed;
    }
    return ::_close(file) == 0 ? Error::kNone : FromErrno();
  }

  // Write-through: the call returns once the move is on the device.
  // A record another program holds open without sharing its deletion (an
  // editor, a backup tool) cannot be replaced: kInUse then, unless the
  // record is read-only, which is said as such.
  Error Replace(const Place &place, const std::string &from) noexcept override {
    try {
      const std::string target = Full(place, place.name);
      if (::MoveFileExA(Full(place, from).c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
          0) {
        return Error::kNone;
      }
      const DWORD code = ::GetLastError();
      if (code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED) {
        const DWORD attributes = ::GetFileAttributesA(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
          return Error::kInUse;
        }
      }
      return FromWindows(code);
    } catch (...) {
      return Error::kFailed;
    }
  }

  // Nothing left to do: Replace wrote the directory through already, and
  // Windows has no call that syncs a directory on its own.
  Error SyncDirectory(const Place &) noexcept override { return Error::kNone; }

  // Windows gives a file no owner this module compares: a board there is
  // one user's, so what is in the way is removed whoever made it.
  Error Remove(const Place &place, const std::string &name,
               std::uint32_t) noexcept override {
    try {
      const std::string full = Full(place, name);
      const DWORD attributes = ::GetFileAttributesA(full.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        return LastError();
      }
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return Error::kIsLink;
      }
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Error::kNotRegular;
      }
      return ::DeleteFileA(full.c_str()) != 0 ? Error::kNone : LastError();
    } catch (...) {
      return Error::kFailed;
    }
  }
};

} // namespace

FileSystem &PlatformFileSystem() noexcept {
  static WindowsFiles files;
  return files;
}

} // namespace files
