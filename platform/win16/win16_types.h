/*
 * The few Windows types that cross the plug-in boundary.
 *
 * On Windows they come from the system headers; elsewhere they are defined
 * here with the same layout, so a module built on either side passes the
 * same bytes.  Compiles as C and as C++.
 */
#ifndef VENTRIK_WIN16_TYPES_H
#define VENTRIK_WIN16_TYPES_H

#include <stdint.h>

#if defined(_WIN32)
/* Only the system's types are wanted here, not its min and max macros. */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else

#ifdef __cplusplus
extern "C" {
#endif

/* A device context: opaque to the plug-in, owned by the host. */
typedef struct TsDeviceContext *HDC;

typedef struct tagRECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} RECT;

/* The fixed part of a version resource: thirteen 32-bit fields. */
typedef struct tagVS_FIXEDFILEINFO {
  uint32_t dwSignature; /* version_resource::kFixedInfoSignature */
  uint32_t dwStrucVersion;
  uint32_t dwFileVersionMS; /* major << 16 | minor */
  uint32_t dwFileVersionLS; /* build << 16 | revision */
  uint32_t dwProductVersionMS;
  uint32_t dwProductVersionLS;
  uint32_t dwFileFlagsMask;
  uint32_t dwFileFlags;
  uint32_t dwFileOS;
  uint32_t dwFileType;
  uint32_t dwFileSubtype;
  uint32_t dwFileDateMS;
  uint32_t dwFileDateLS;
} VS_FIXEDFILEINFO;

#ifdef __cplusplus
}
#endif

#endif

#ifdef __cplusplus
static_assert(sizeof(RECT) == 16, "RECT is four 32-bit integers");
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO is 52 bytes");
#endif

#endif
