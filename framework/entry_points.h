/*
 * The plug-in module's exported entry points: what a host calls.
 *
 * Rules of this boundary:
 *  - The module exports these nineteen functions and nothing else.  On
 *    Windows each is also exported under its ordinal (exports.txt).
 *  - Every function except LIBMAIN and WEP takes the slot handle first.
 *    PLUGTYPE creates the slot's object and registers it with the host
 *    (TsSetPointer); the others find it again with TsGetPointer.
 *  - A call for a slot that has no registered object gets the neutral
 *    default result of its operation and does nothing else.
 *  - Texts are 8-bit and NUL-terminated; the caller owns every buffer.
 *    Byte buffers (PLUGCOMMAND, PLUGBROADCAST, PLUGRECEIVE) come with their
 *    length, and nothing past that length is read.
 *  - Buffers whose size the host does not pass must hold at least the sizes
 *    below; the module never writes past them.
 *  - No C++ exception leaves any of these functions.
 *
 * The header compiles as C and as C++.
 */
#ifndef VENTRIK_FRAMEWORK_ENTRY_POINTS_H
#define VENTRIK_FRAMEWORK_ENTRY_POINTS_H

#include <stdint.h>

#include "host/tarselw.h"
#include "platform/win16/win16_types.h"

/* PLUGTYPE's title buffer: the title, or the module name, a NUL and the
 * argument text, cut to fit. */
#define PLUG_TITLE_BUFFER_SIZE 256

/* Each of PLUGDLLVERIFY's four text buffers (company, intern, ver,
 * descript); longer values are cut to 255 characters and a NUL, a missing
 * value is copied as an empty string, and a null buffer is skipped. */
#define PLUG_VERIFY_BUFFER_SIZE 256

/* PLUGDLLVERIFY's answer about the module the plug-in names, tested in this
 * order.  "Expected" is what the host passes in `info`; 6 is never given. */
typedef uint16_t VersionCheckResult;
enum {
  /* curOS is not 1: nothing is read. */
  VERSION_CHECK_OTHER_SYSTEM = 5,
  /* No readable version resource (no file, no module, damaged, no fixed
   * record, a translation shorter than one pair): nothing is copied.  Also
   * the answer when `info` is null, after the strings are copied. */
  VERSION_CHECK_NO_RESOURCE = 1,
  /* The module's company name differs from `company`, ignoring case. */
  VERSION_CHECK_OTHER_COMPANY = 7,
  /* The module's major.minor is above the expected one. */
  VERSION_CHECK_NEWER_VERSION = 3,
  /* The expected major version is above the module's (as signed 16-bit
   * numbers too: 32768 and up count as below). */
  VERSION_CHECK_OLDER_MAJOR = 4,
  /* Same major version, the expected major.minor not below the module's,
   * and the module's build.revision above the expected one. */
  VERSION_CHECK_NEWER_BUILD = 2,
  /* Everything else; also a module whose translation is empty (nothing is
   * copied then). */
  VERSION_CHECK_OK = 0
};

#if defined(_WIN32)
#define PLUG_ENTRY __declspec(dllexport)
#else
#define PLUG_ENTRY __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define PLUG_NOEXCEPT noexcept
extern "C" {
#else
#define PLUG_NOEXCEPT
#endif

PLUG_ENTRY int WEP(int unused) PLUG_NOEXCEPT;
PLUG_ENTRY int LIBMAIN(void *instance, uint16_t dataseg, uint16_t wHeapSize,
                       char *cmdline) PLUG_NOEXCEPT;
PLUG_ENTRY uint16_t PLUGTYPE(LPSLOT slot, char *title) PLUG_NOEXCEPT;
PLUG_ENTRY uint16_t PLUGPROCESS(LPSLOT slot) PLUG_NOEXCEPT;
PLUG_ENTRY void PLUGDESTROY(LPSLOT slot) PLUG_NOEXCEPT;
PLUG_ENTRY int PLUGUNIQUE(LPSLOT slot, const char *in, char *out) PLUG_NOEXCEPT;
PLUG_ENTRY uint16_t PLUGDIALOG(LPSLOT slot, uint16_t result) PLUG_NOEXCEPT;
PLUG_ENTRY uint16_t PLUGBUTTON(LPSLOT slot, uint16_t id) PLUG_NOEXCEPT;
PLUG_ENTRY int PLUGDATA(LPSLOT slot, int16_t more, void *data) PLUG_NOEXCEPT;
PLUG_ENTRY uint16_t PLUGMOUSE(LPSLOT slot, uint8_t code, uint16_t x,
                              uint16_t y) PLUG_NOEXCEPT;
PLUG_ENTRY uint32_t PLUGDLLSIZE(LPSLOT slot) PLUG_NOEXCEPT;
PLUG_ENTRY int PLUGNEXTDLL(LPSLOT slot, char *name, uint16_t limit, char *dest,
                           uint16_t dlim) PLUG_NOEXCEPT;
PLUG_ENTRY uint16_t PLUGDLLVERIFY(LPSLOT slot, uint32_t curOS,
                                  VS_FIXEDFILEINFO *info, char *company,
                                  char *intern, char *ver,
                                  char *descript) PLUG_NOEXCEPT;
PLUG_ENTRY uint16_t PLUGCOMMAND(LPSLOT slot, uint8_t *cmd,
                                uint16_t len) PLUG_NOEXCEPT;
PLUG_ENTRY uint16_t PLUGBROADCAST(LPSLOT slot, uint8_t *data,
                                  uint16_t len) PLUG_NOEXCEPT;
PLUG_ENTRY void PLUGACTIVATE(LPSLOT slot, int active) PLUG_NOEXCEPT;
PLUG_ENTRY void PLUGPAINT(LPSLOT slot, HDC dc, int erase,
                          RECT *rect) PLUG_NOEXCEPT;
PLUG_ENTRY void PLUGRESIZE(LPSLOT slot, uint16_t width,
                           uint16_t height) PLUG_NOEXCEPT;
PLUG_ENTRY uint16_t PLUGRECEIVE(LPSLOT slot, uint8_t *data, uint16_t len,
                                uint32_t sender) PLUG_NOEXCEPT;

#ifdef __cplusplus
}
#endif

/* The entry points as a list, X(name), in ordinal order: for hosts that
 * resolve them one by one.  exports.txt holds the same names with their
 * ordinals. */
#define PLUG_ENTRY_POINTS(X)                                                   \
  X(WEP)                                                                       \
  X(LIBMAIN)                                                                   \
  X(PLUGTYPE)                                                                  \
  X(PLUGPROCESS)                                                               \
  X(PLUGDESTROY)                                                               \
  X(PLUGUNIQUE)                                                                \
  X(PLUGDIALOG)                                                                \
  X(PLUGBUTTON)                                                                \
  X(PLUGDATA)                                                                  \
  X(PLUGMOUSE)                                                                 \
  X(PLUGDLLSIZE)                                                               \
  X(PLUGNEXTDLL)                                                               \
  X(PLUGDLLVERIFY)                                                             \
  X(PLUGCOMMAND)                                                               \
  X(PLUGBROADCAST)                                                             \
  X(PLUGACTIVATE)                                                              \
  X(PLUGPAINT)                                                                 \
  X(PLUGRESIZE)                                                                \
  X(PLUGRECEIVE)

#endif
