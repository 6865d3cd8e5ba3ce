// The 16-bit Windows functions on Windows: each is the real API function,
// called by its 8-bit (A) name where the system has two forms.
#include "platform/win16/win16.h"
#include "platform/win16/wsprintf_result.h"

#include <cstdarg>
#include <cstring>

namespace win16 {

HFILE OpenFile(const char *name, OFSTRUCT *of, std::uint16_t style) noexcept {
  // Only reading is offered, as off Windows; an empty name is no file (the
  // system would otherwise take it as a request to search).
  if (name == nullptr || name[0] == '\0' || (style & 0x0003) != OF_READ) {
    if (of != nullptr) {
      *of = OFSTRUCT{};
    }
    return HFILE_ERROR;
  }
  ::OFSTRUCT native{};
  native.cBytes = sizeof native;
  const ::HFILE file = ::OpenFile(name, &native, style);
  if (of != nullptr) {
    static_assert(sizeof(OFSTRUCT) == sizeof(::OFSTRUCT));
    std::memcpy(of, &native, sizeof *of);
    of->szPathName[sizeof of->szPathName - 1] = '\0';
  }
  return file == static_cast<::HFILE>(-1) ? HFILE_ERROR : file;
}

std::int32_t _llseek(HFILE file, std::int32_t offset, int origin) noexcept {
  if (origin != FILE_BEGIN && origin != FILE_CURRENT && origin != FILE_END) {
    return -1;
  }
  return ::_llseek(file, offset, origin);
}

HFILE _lclose(HFILE file) noexcept {
  return ::_lclose(file) == 0 ? 0 : HFILE_ERROR;
}

// Windows has no segments left to unlock.
void UnlockSegment(std::uint16_t) noexcept {}

int wsprintf(char *out, const char *format, ...) noexcept {
  std::va_list args;
  va_start(args, format);
  const int written = ::wvsprintfA(out, format, args);
  va_end(args);
  return WsprintfResult(out, written);
}

int lstrcmpi(const char *a, const char *b) noexcept {
  return ::lstrcmpiA(a, b);
}

char *lstrcpy(char *dst, const char *src) noexcept {
  return ::lstrcpyA(dst, src);
}

} // namespace win16
