/*
 * The host's plug-in services, as exported by its service module TARSELW.
 *
 * Rules of this boundary (they hold for every service below):
 *  - Every service except TsDateTimeNow and TsDateDecode takes the slot
 *    handle first.  LPSLOT is opaque: only the host knows what it points at.
 *  - Texts are 8-bit and NUL-terminated.  The caller owns every buffer.
 *  - A text getter (slot, dst, limit) writes at most `limit` characters and
 *    then a NUL, so `dst` must hold limit + 1 bytes.  A longer field is cut
 *    after `limit` characters.  The getter always leaves a NUL-terminated
 *    text in `dst`, also when the field is empty.
 *  - A text setter copies its text; the caller may reuse its buffer.
 *  - Dialog builder: titles and item texts are copied when they are passed,
 *    so callers may reuse their buffers before TsExecDialog.
 *  - Host date values are opaque 32-bit numbers made and read only by the
 *    host (TsDateTimeNow, TsDateDecode and the date-text services).
 *  - No service reports an error; none throws.
 *
 * The header compiles as C and as C++.
 */
#ifndef VENTRIK_HOST_TARSELW_H
#define VENTRIK_HOST_TARSELW_H

#include <stdint.h>

#include "host/ts_service_list.h"

#if defined(_WIN32)
#if defined(TARSELW_BUILDING)
#define TS_SERVICE __declspec(dllexport)
#else
#define TS_SERVICE __declspec(dllimport)
#endif
#elif defined(TARSELW_BUILDING)
#define TS_SERVICE __attribute__((visibility("default")))
#else
#define TS_SERVICE
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The host's handle of one slot (one line or connection). */
typedef struct TsSlotHandle *LPSLOT;

#define TS_UINT(bits) uint##bits##_t

/* The services with a signature of their own: the slot registry, the
 * slot's number, caption and language library, the dialog's start and end,
 * the clock and the date decoder. */
#define TS_DECLARE_SLOT_SERVICE(ord, Service, result, parameters, arguments)   \
  TS_SERVICE result Service(LPSLOT slot TS_UNPARENTHESISED parameters);
TS_SLOT_SERVICES(TS_DECLARE_SLOT_SERVICE)
#undef TS_DECLARE_SLOT_SERVICE
#define TS_DECLARE_FREE_SERVICE(ord, Service, result, parameters)              \
  TS_SERVICE result Service parameters;
TS_FREE_SERVICES(TS_DECLARE_FREE_SERVICE)
#undef TS_DECLARE_FREE_SERVICE

/* The current user's record. */
#define TS_DECLARE_USER_TEXT(get_ord, set_ord, Field)                          \
  TS_SERVICE void TsGetUser##Field(LPSLOT slot, char *dst, uint16_t limit);    \
  TS_SERVICE void TsSetUser##Field(LPSLOT slot, const char *text);
TS_USER_TEXT_FIELDS(TS_DECLARE_USER_TEXT)
#undef TS_DECLARE_USER_TEXT

#define TS_DECLARE_USER_NUMBER(get_ord, set_ord, Field, bits)                  \
  TS_SERVICE TS_UINT(bits) TsGetUser##Field(LPSLOT slot);                      \
  TS_SERVICE void TsSetUser##Field(LPSLOT slot, TS_UINT(bits) value);
TS_USER_NUMBER_FIELDS(TS_DECLARE_USER_NUMBER)
#undef TS_DECLARE_USER_NUMBER

#define TS_DECLARE_USER_READONLY(ord, Field, bits)                             \
  TS_SERVICE TS_UINT(bits) TsGetUser##Field(LPSLOT slot);
TS_USER_READONLY_NUMBERS(TS_DECLARE_USER_READONLY)
#undef TS_DECLARE_USER_READONLY

#define TS_DECLARE_USER_DATE(ord, Field)                                       \
  TS_SERVICE uint32_t TsGetUser##Field(LPSLOT slot);
TS_USER_DATE_FIELDS(TS_DECLARE_USER_DATE)
#undef TS_DECLARE_USER_DATE

/* Board settings. */
#define TS_DECLARE_SYS_TEXT(ord, Setting)                                      \
  TS_SERVICE void TsGetSys##Setting(LPSLOT slot, char *dst, uint16_t limit);
TS_SYS_TEXT_SETTINGS(TS_DECLARE_SYS_TEXT)
#undef TS_DECLARE_SYS_TEXT

#define TS_DECLARE_SYS_NUMBER(ord, Setting, bits)                              \
  TS_SERVICE TS_UINT(bits) TsGetSys##Setting(LPSLOT slot);
TS_SYS_NUMBER_SETTINGS(TS_DECLARE_SYS_NUMBER)
#undef TS_DECLARE_SYS_NUMBER

/* Date texts. */
#define TS_DECLARE_DATE_TEXT(ord, Service)                                     \
  TS_SERVICE void Service(LPSLOT slot, uint32_t value, char *dst,              \
                          uint16_t limit);
TS_DATE_TEXT_SERVICES(TS_DECLARE_DATE_TEXT)
#undef TS_DECLARE_DATE_TEXT

/* Dialog items.  Geometry is in dialog units; id 0xFFFF means no id. */
#define TS_DECLARE_DIALOG_ITEM(ord, Service)                                   \
  TS_SERVICE void Service(LPSLOT slot, uint16_t id, uint16_t x, uint16_t y,    \
                          uint16_t w, uint16_t h, uint32_t style,              \
                          const char *text);
TS_DIALOG_ITEM_SERVICES(TS_DECLARE_DIALOG_ITEM)
#undef TS_DECLARE_DIALOG_ITEM

#ifdef __cplusplus
}
#endif

#endif
