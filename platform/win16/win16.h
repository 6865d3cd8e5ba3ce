/// @file
/// The 16-bit Windows functions the framework calls, as one small interface.
///
/// Code calls them as win16::Name.  Off Windows they are implemented over
/// POSIX with the platform's meaning (win16_posix.cpp); a Windows build maps
/// each to the real function of the same name (win16_windows.cpp).
#pragma once

#include <cstdint>

#include "platform/win16/win16_types.h"

#if defined(_WIN32)
// <windows.h> spells several of the names below as macros: constants, the
// A or W form of a function, or an old segment call.  In this namespace the
// names are ours; the Windows implementation calls the real functions by
// their full names.  (The system header is in by now, so a later include
// of it does not bring the macros back.)
#undef HFILE_ERROR
#undef OF_READ
#undef FILE_BEGIN
#undef FILE_CURRENT
#undef FILE_END
#undef UnlockSegment
#undef wsprintf
#undef lstrcmpi
#undef lstrcpy
#undef GetFileVersionInfoSize
#undef GetFileVersionInfo
#undef VerQueryValue
#endif

namespace win16 {

using HFILE = int;
inline constexpr HFILE HFILE_ERROR = -1;

/// OpenFile's record of the file it opened.  Only the path is filled in.
struct OFSTRUCT {
  std::uint8_t cBytes;
  std::uint8_t fFixedDisk;
  std::uint16_t nErrCode;
  std::uint16_t Reserved1;
  std::uint16_t Reserved2;
  char szPathName[128];
};

inline constexpr std::uint16_t OF_READ = 0x0000;
inline constexpr int FILE_BEGIN = 0;
inline constexpr int FILE_CURRENT = 1;
inline constexpr int FILE_END = 2;

/// Opens `name` (OF_READ only); a handle >= 0, or HFILE_ERROR.  `of` may be
/// null.
HFILE OpenFile(const char *name, OFSTRUCT *of, std::uint16_t style) noexcept;

/// Moves the file position; returns the new position, or -1.  A position of
/// 2 GiB or more comes back as its low 32 bits, as a 32-bit unsigned size
/// reads it.
std::int32_t _llseek(HFILE file, std::int32_t offset, int origin) noexcept;

/// Closes the file; 0, or HFILE_ERROR.
HFILE _lclose(HFILE file) noexcept;

/// Unlocks a data segment.  Memory is not segmented here: nothing to do.
void UnlockSegment(std::uint16_t segment) noexcept;

/// The platform's wsprintf writes at most 1024 bytes, NUL included; so does
/// this one.  `out` must hold that much, or as much as the text needs.
inline constexpr int kWsprintfLimit = 1024;
int wsprintf(char *out, const char *format, ...) noexcept
    __attribute__((format(printf, 2, 3)));

/// Compares two texts without regard to ASCII case: <0, 0 or >0.
int lstrcmpi(const char *a, const char *b) noexcept;

/// Copies `src` with its NUL into `dst`; returns `dst`.
char *lstrcpy(char *dst, const char *src) noexcept;

// ---- Version resources --------------------------------------------------
// Off Windows a module's version resource is read from the module file
// itself: the RT_VERSION resource of a PE module, the ".ventrik.version"
// section of an ELF module (see module_version_block.h).

/// The size of the buffer GetFileVersionInfo needs for `file`'s version
/// resource, or 0 when the file has none (or is no module, or is damaged).
/// `*handle` (when given) is set to 0; pass it on to GetFileVersionInfo.
std::uint32_t GetFileVersionInfoSize(const char *file,
                                     std::uint32_t *handle) noexcept;

/// Reads `file`'s version resource into `data`, which holds `len` bytes:
/// nonzero on success, 0 when there is none or `len` is short of the size
/// GetFileVersionInfoSize gave.
int GetFileVersionInfo(const char *file, std::uint32_t handle,
                       std::uint32_t len, void *data) noexcept;

/// Looks up `sub_block` in a buffer GetFileVersionInfo filled: "\\" gives the
/// VS_FIXEDFILEINFO, "\\VarFileInfo\\Translation" the translation pairs,
/// "\\StringFileInfo\\040904e4\\CompanyName" (a language and code page,
/// then a name) a NUL-terminated 8-bit
/// text with `*len` its length in characters (as the resource counts them,
/// usually with the NUL).  Keys compare without regard to case.  Nonzero when
/// the value is there; otherwise 0, with `*buffer` null and `*len` 0.
int VerQueryValue(const void *block, const char *sub_block, void **buffer,
                  std::uint32_t *len) noexcept;

} // namespace win16
