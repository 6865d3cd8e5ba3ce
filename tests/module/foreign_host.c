/*
 * A host of its own, written in C: it defines every service itself and
 * loads a module given on the command line.  The module must bind to these
 * definitions, not to the stand-in service module, and answer as a host
 * expects.  Exit status 0 when every check holds.
 */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "framework/entry_points.h"
#include "tests/support/c_check.h"

/* Plays the host for a module loaded at run time. The module's service calls land in the functions
   here, which keep the stored pointer and the caption in file-level variables; main then calls
   entry points found by name and checks both their answers and those variables. No service looks
   at its slot, so there is one set of state for all slots. The executable has to export these
   functions for the loader to bind the module to them. */
static void *stored_pointer;
/* A count rather than a flag, so that main can tell a caption set once from one set repeatedly. */
static int caption_calls;
static char caption[64];
static int other_calls;

void TsSetPointer(LPSLOT slot, void *pointer) {
  (void)slot;
  stored_pointer = pointer;
}
/* Returns whatever was stored last, whichever slot is asked for; main sets it to NULL to present a
   slot without an object. */
void *TsGetPointer(LPSLOT slot) {
  (void)slot;
  return stored_pointer;
}
uint16_t TsSlot(LPSLOT slot) {
  (void)slot;
  return 1;
}
void TsCaption(LPSLOT slot, const char *text) {
  (void)slot;
  ++caption_calls;
  /* The text is copied so that the later comparison does not depend on the module's own buffer. It
     is cut to 63 characters plus the terminator, and "%s" keeps a percent sign in it from being
     read as a format. */
  snprintf(caption, sizeof caption, "%s", text);
}
void TsFreeLangLibrary(LPSLOT slot) {
  (void)slot;
  ++other_calls;
}

/* Answers every text request with an empty string. A limit of 1 is just enough for the terminator;
   with a limit of 0 or a null dst nothing is written. */
static void text(char *dst, uint16_t limit) {
  ++other_calls;
  if (dst != NULL && limit > 0) {
    dst[0] = '\0';
  }
}

/* Each row of the list becomes a getter and a setter: a Field of X yields TsGetUserX and
   TsSetUserX. The g and s columns are not used here. */
#define USER_TEXT(g, s, Field)                                                 \
  void TsGetUser##Field(LPSLOT slot, char *dst, uint16_t limit) {              \
    (void)slot;                                                                \
    text(dst, limit);                                                          \
  }                                                                            \
  void TsSetUser##Field(LPSLOT slot, const char *t) {                          \
    (void)slot;                                                                \
    (void)t;                                                                   \
    ++other_calls;                                                             \
  }
/* The lists are expanded in full because main loads the module with RTLD_NOW: one function it
   refers to but nobody defines would make dlopen fail. */
TS_USER_TEXT_FIELDS(USER_TEXT)
#define USER_NUMBER(g, s, Field, bits)                                         \
  TS_UINT(bits) TsGetUser##Field(LPSLOT slot) {                                \
    (void)slot;                                                                \
    ++other_calls;                                                             \
    return 0;                                                                  \
  }                                                                            \
  void TsSetUser##Field(LPSLOT slot, TS_UINT(bits) v) {                        \
    (void)slot;                                                                \
    (void)v;                                                                   \
    ++other_calls;                                                             \
  }
TS_USER_NUMBER_FIELDS(USER_NUMBER)
#define USER_READONLY(o, Field, bits)                                          \
  TS_UINT(bits) TsGetUser##Field(LPSLOT slot) {                                \
    (void)slot;                                                                \
    ++other_calls;                                                             \
    return 0;                                                                  \
  }
TS_USER_READONLY_NUMBERS(USER_READONLY)
#define USER_DATE(o, Field) USER_READONLY(o, Field, 32)
TS_USER_DATE_FIELDS(USER_DATE)
#define SYS_TEXT(o, Setting)                                                   \
  void TsGetSys##Setting(LPSLOT slot, char *dst, uint16_t limit) {             \
    (void)slot;                                                                \
    text(dst, limit);                                                          \
  }
TS_SYS_TEXT_SETTINGS(SYS_TEXT)
#define SYS_NUMBER(o, Setting, bits)                                           \
  TS_UINT(bits) TsGetSys##Setting(LPSLOT slot) {                               \
    (void)slot;                                                                \
    ++other_calls;                                                             \
    return 0;                                                                  \
  }
TS_SYS_NUMBER_SETTINGS(SYS_NUMBER)
uint32_t TsDateTimeNow(void) { return 0; }
/* A fixed, valid date whatever the value. All three pointers are written without a test, so the
   caller must supply each of them. */
void TsDateDecode(uint32_t v, uint16_t *y, uint16_t *m, uint16_t *d) {
  (void)v;
  *y = 1970;
  *m = 1;
  *d = 1;
}
/* Here the row gives the whole function name, so nothing is pasted in front of it as in the user
   and system macros. */
#define DATE_TEXT(o, Service)                                                  \
  void Service(LPSLOT slot, uint32_t v, char *dst, uint16_t limit) {           \
    (void)slot;                                                                \
    (void)v;                                                                   \
    text(dst, limit);                                                          \
  }
TS_DATE_TEXT_SERVICES(DATE_TEXT)
void TsNewDialog(LPSLOT slot, const char *t, uint16_t x, uint16_t y, uint16_t w,
                 uint16_t h) {
  (void)slot, (void)t, (void)x, (void)y, (void)w, (void)h;
  ++other_calls;
}
/* The dialog item services share one signature, so a single body that only counts the call fits
   them all. */
#define DIALOG_ITEM(o, Service)                                                \
  void Service(LPSLOT slot, uint16_t id, uint16_t x, uint16_t y, uint16_t w,   \
               uint16_t h, uint32_t style, const char *t) {                    \
    (void)slot, (void)id, (void)x, (void)y, (void)w, (void)h, (void)style,     \
        (void)t;                                                               \
    ++other_calls;                                                             \
  }
TS_DIALOG_ITEM_SERVICES(DIALOG_ITEM)
void TsExecDialog(LPSLOT slot) {
  (void)slot;
  ++other_calls;
}

/* dlsym gives an object pointer; POSIX lets it be copied into a function
 * pointer, ISO C only through its bytes. */
#define RESOLVE(name)                                                          \
  {                                                                            \
    void *symbol = dlsym(module, #name);                                       \
    memcpy(&name##_fn, &symbol, sizeof symbol);                                \
  }                                                                            \
  if (name##_fn == NULL) {                                                     \
    fprintf(stderr, "missing %s\n", #name);                                    \
    return 1;                                                                  \
  }

/* Exit status 2 means wrong usage; 1 means the module did not load, an entry point was missing or
   a check failed. */
int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: foreign_host MODULE\n");
    return 2;
  }
  /* RTLD_NOW binds all function references here, so an unresolved service shows as a load error
     and not in the middle of a later call. */
  void *module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (module == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  /* The type is taken from the declaration in the header. The operand of __typeof__ is not
     evaluated, so this program needs no definition of PLUGTYPE to link. */
  __typeof__(&PLUGTYPE) PLUGTYPE_fn;
  __typeof__(&PLUGDIALOG) PLUGDIALOG_fn;
  __typeof__(&PLUGMOUSE) PLUGMOUSE_fn;
  __typeof__(&PLUGDESTROY) PLUGDESTROY_fn;
  __typeof__(&PLUGUNIQUE) PLUGUNIQUE_fn;
  /* RESOLVE contains a return, so the first missing name ends main. */
  RESOLVE(PLUGTYPE)
  RESOLVE(PLUGDIALOG)
  RESOLVE(PLUGMOUSE)
  RESOLVE(PLUGDESTROY)
  RESOLVE(PLUGUNIQUE)

  LPSLOT slot = (LPSLOT)&stored_pointer; /* any address will do */
  char title[PLUG_TITLE_BUFFER_SIZE];
  memset(title, 'x', sizeof title);
  CHECK(PLUGTYPE_fn(slot, title) == 1);
  CHECK(title[0] == '\0');
  CHECK(caption_calls == 1);
  CHECK(strcmp(caption, "Dorvane") == 0);
  /* Set only by TsSetPointer above, so a value here shows that the module reached this program's
     services. */
  CHECK(stored_pointer != NULL);
  CHECK(PLUGDIALOG_fn(slot, 7) == 2);
  CHECK(PLUGMOUSE_fn(slot, 1, 2, 3) == 1);
  CHECK(PLUGUNIQUE_fn(NULL, NULL, NULL) == 1);
  PLUGDESTROY_fn(slot);
  /* PLUGDESTROY may leave the stored pointer as it was, so it is cleared by hand. Otherwise the
     second call would be given the object that the first one already dealt with. */
  stored_pointer = NULL;
  PLUGDESTROY_fn(slot);
  /* The module goes last, since the resolved function pointers are invalid once it is unloaded. */
  dlclose(module);
  if (failures == 0) {
    printf("ok: %s answered a host of its own\n", argv[1]);
  }
  return failures == 0 ? 0 : 1;
}
