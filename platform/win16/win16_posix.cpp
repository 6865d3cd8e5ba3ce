// The 16-bit Windows functions over POSIX.
#include "platform/win16/win16.h"
#include "platform/win16/wsprintf_result.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace win16 {

HFILE OpenFile(const char *name, OFSTRUCT *of, std::uint16_t style) noexcept {
  // Only the low two bits of `style` choose the access mode, so 0x0040 passes and 0x0001 is
  // refused. A refusal leaves `*of` untouched.
  if (name == nullptr || (style & 0x0003) != OF_READ) {
    return HFILE_ERROR;
  }
  // A named pipe would block the open until some writer came; open without
  // waiting, then read as usual.
  const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    // Without clearing the flag, later reads from a pipe would fail at once instead of waiting for
    // data. If the flags cannot be read, the descriptor is still returned as opened.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
      (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
  }
  // The record is filled even when the open failed. A path over 127 characters is cut to fit with
  // its NUL.
  if (of != nullptr) {
    *of = OFSTRUCT{};
    of->cBytes = sizeof(OFSTRUCT);
    std::snprintf(of->szPathName, sizeof of->szPathName, "%s", name);
  }
  return fd < 0 ? HFILE_ERROR : fd;
}

std::int32_t _llseek(HFILE file, std::int32_t offset, int origin) noexcept {
  int whence = SEEK_SET;
  switch (origin) {
  case FILE_BEGIN:
    whence = SEEK_SET;
    break;
  case FILE_CURRENT:
    whence = SEEK_CUR;
    break;
  case FILE_END:
    whence = SEEK_END;
    break;
  default:
    return -1;
  }
  const off_t position = ::lseek(file, offset, whence);
  if (position < 0) {
    return -1;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(position));
}

HFILE _lclose(HFILE file) noexcept {
  return ::close(file) == 0 ? 0 : HFILE_ERROR;
}

void UnlockSegment(std::uint16_t) noexcept {}

int wsprintf(char *out, const char *format, ...) noexcept {
  std::va_list args;
  va_start(args, format);
  // `written` is the length the whole text needed, not what was kept: a 2000-character text stores
  // 1023, and WsprintfResult turns the count into 1023.
  const int written = std::vsnprintf(out, kWsprintfLimit, format, args);
  va_end(args);
  return WsprintfResult(out, written);
}

int lstrcmpi(const char *a, const char *b) noexcept {
  return ::strcasecmp(a, b);
}

char *lstrcpy(char *dst, const char *src) noexcept {
  return std::strcpy(dst, src);
}

} // namespace win16
