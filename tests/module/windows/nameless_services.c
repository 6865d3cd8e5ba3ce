/*
 * A service module TARSELW.dll of another host, written in C: every
 * service under its ordinal and under no name at all, so a module can bind
 * to it by ordinal only.  Each call is written to a log that the host
 * reads through one more ordinal (NamelessServiceLog).
 */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#define TARSELW_BUILDING
#include "host/tarselw.h"

/* Stands in for the real services by writing down each call: a service appends one line with its
   name to this log and gives back a fixed answer, apart from TsGetPointer, which returns what was
   stored. The host reads the log through NamelessServiceLog and searches it for lines. The log is
   never emptied, so a line found there may come from any call since the module was loaded. One
   stored pointer serves all slots. */
static char service_log[8192];
static void *stored_pointer;

/* Appends at the current end of the log. After "TsGetPointer\n" used is 13, so the next text
   starts at index 13 with 8179 bytes left. Text that does not fit is cut, and at 8191 characters
   only the terminator is written again, so the log stays a proper string. */
static void note(const char *format, ...) {
  const size_t used = strlen(service_log);
  va_list args;
  va_start(args, format);
  vsnprintf(service_log + used, sizeof service_log - used, format, args);
  va_end(args);
}

/* Returns the live buffer and not a copy, so a pointer fetched earlier also shows calls logged
   later. */
__declspec(dllexport) const char *NamelessServiceLog(void) {
  return service_log;
}

/* The call is logged even when dst is null. Otherwise one byte is written whatever the limit says,
   so dst must have room for the terminator. */
static void empty_text(const char *service, char *dst, uint16_t limit) {
  note("%s\n", service);
  if (dst != NULL) {
    (void)limit;
    dst[0] = '\0';
  }
}

void TsSetPointer(LPSLOT slot, void *pointer) {
  (void)slot;
  /* The pointer's value is left out, which keeps the line the same on each run and lets the host
     search for it literally. */
  note("TsSetPointer\n");
  stored_pointer = pointer;
}
void *TsGetPointer(LPSLOT slot) {
  (void)slot;
  note("TsGetPointer\n");
  return stored_pointer;
}
uint16_t TsSlot(LPSLOT slot) {
  (void)slot;
  note("TsSlot\n");
  return 1;
}
void TsCaption(LPSLOT slot, const char *text) {
  (void)slot;
  /* Logs the text too, so the host can look for "TsCaption(Dorvane)". A null text becomes an empty
     one, because passing NULL to %s is undefined. */
  note("TsCaption(%s)\n", text != NULL ? text : "");
}
void TsFreeLangLibrary(LPSLOT slot) {
  (void)slot;
  note("TsFreeLangLibrary\n");
}

/* The name is joined from string literals at compile time: a Field of X logs TsGetUserX or
   TsSetUserX. The setter's name is passed as the format itself, which works because an identifier
   cannot contain a percent sign. */
#define USER_TEXT(g, s, Field)                                                 \
  void TsGetUser##Field(LPSLOT slot, char *dst, uint16_t limit) {              \
    (void)slot;                                                                \
    empty_text("TsGetUser" #Field, dst, limit);                                \
  }                                                                            \
  void TsSetUser##Field(LPSLOT slot, const char *text) {                       \
    (void)slot;                                                                \
    (void)text;                                                                \
    note("TsSetUser" #Field "\n");                                             \
  }
TS_USER_TEXT_FIELDS(USER_TEXT)
#define USER_NUMBER(g, s, Field, bits)                                         \
  TS_UINT(bits) TsGetUser##Field(LPSLOT slot) {                                \
    (void)slot;                                                                \
    note("TsGetUser" #Field "\n");                                             \
    return 0;                                                                  \
  }                                                                            \
  void TsSetUser##Field(LPSLOT slot, TS_UINT(bits) value) {                    \
    (void)slot;                                                                \
    (void)value;                                                               \
    note("TsSetUser" #Field "\n");                                             \
  }
TS_USER_NUMBER_FIELDS(USER_NUMBER)
#define USER_READONLY(o, Field, bits)                                          \
  TS_UINT(bits) TsGetUser##Field(LPSLOT slot) {                                \
    (void)slot;                                                                \
    note("TsGetUser" #Field "\n");                                             \
    return 0;                                                                  \
  }
TS_USER_READONLY_NUMBERS(USER_READONLY)
#define USER_DATE(o, Field) USER_READONLY(o, Field, 32)
TS_USER_DATE_FIELDS(USER_DATE)
#define SYS_TEXT(o, Setting)                                                   \
  void TsGetSys##Setting(LPSLOT slot, char *dst, uint16_t limit) {             \
    (void)slot;                                                                \
    empty_text("TsGetSys" #Setting, dst, limit);                               \
  }
TS_SYS_TEXT_SETTINGS(SYS_TEXT)
#define SYS_NUMBER(o, Setting, bits)                                           \
  TS_UINT(bits) TsGetSys##Setting(LPSLOT slot) {                               \
    (void)slot;                                                                \
    note("TsGetSys" #Setting "\n");                                            \
    return 0;                                                                  \
  }
TS_SYS_NUMBER_SETTINGS(SYS_NUMBER)

uint32_t TsDateTimeNow(void) {
  note("TsDateTimeNow\n");
  return 0;
}
/* Gives the same date for any value, and writes through all three pointers without testing them. */
void TsDateDecode(uint32_t value, uint16_t *year, uint16_t *month,
                  uint16_t *day) {
  (void)value;
  note("TsDateDecode\n");
  *year = 1996;
  *month = 7;
  *day = 4;
}
/* The row carries the complete service name, used both as the function's name and, through
   #Service, as its log line. */
#define DATE_TEXT(o, Service)                                                  \
  void Service(LPSLOT slot, uint32_t value, char *dst, uint16_t limit) {       \
    (void)slot;                                                                \
    (void)value;                                                               \
    empty_text(#Service, dst, limit);                                          \
  }
TS_DATE_TEXT_SERVICES(DATE_TEXT)

void TsNewDialog(LPSLOT slot, const char *title, uint16_t x, uint16_t y,
                 uint16_t w, uint16_t h) {
  (void)slot, (void)x, (void)y, (void)w, (void)h;
  note("TsNewDialog(%s)\n", title != NULL ? title : "");
}
/* Only the service name is logged; position, style and text are dropped, so the log shows which
   items were added and in what order. */
#define DIALOG_ITEM(o, Service)                                                \
  void Service(LPSLOT slot, uint16_t id, uint16_t x, uint16_t y, uint16_t w,   \
               uint16_t h, uint32_t style, const char *text) {                 \
    (void)slot, (void)id, (void)x, (void)y, (void)w, (void)h, (void)style,     \
        (void)text;                                                            \
    note(#Service "\n");                                                       \
  }
TS_DIALOG_ITEM_SERVICES(DIALOG_ITEM)
void TsExecDialog(LPSLOT slot) {
  (void)slot;
  /* Returns at once without showing anything, so a caller is not held up waiting for a user. */
  note("TsExecDialog\n");
}
