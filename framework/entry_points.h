/*
 * The plug-in module's exported entry points: what a host calls.
 *
 * Rules of this boundary:
 *  - The module exports these functions and nothing else.  On
 *    Windows each is also exported under its ordinal.  entry_point_list.h
 *    lists them with their ordinals, signatures and neutral answers.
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

#include "framework/entry_point_list.h"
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

#define PLUG_DECLARE(ordinal, name, result, parameters, neutral)               \
  PLUG_ENTRY result name parameters PLUG_NOEXCEPT;
PLUG_ENTRY_POINT_LIST(PLUG_DECLARE)
#undef PLUG_DECLARE

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* Each entry point's neutral answer as a function of its arguments, under
 * the entry point's name: plug_default::PLUGDIALOG(slot, 1) is 2. */
namespace plug_default {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PLUG_DEFAULT(ordinal, name, result, parameters, neutral)               \
  constexpr result name parameters noexcept { return neutral; }
PLUG_ENTRY_POINT_LIST(PLUG_DEFAULT)
#undef PLUG_DEFAULT
#pragma GCC diagnostic pop
} // namespace plug_default
#endif

#endif
