/*
 * A host of its own, written in C for Windows: it loads the module given
 * on the command line next to a service module that exports its services
 * by ordinal only (nameless_services.c), resolves every entry point
 * by ordinal only, and checks that the module answers as a host expects.
 * The module can only have found the services by their ordinals.  Exit
 * status 0 when every check holds.
 */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "framework/entry_points.h"
#include "plug_ordinals.h"
#include "tests/support/c_check.h"

/* GetProcAddress hands back a generic function pointer; the entry point's
 * own type is the one it was exported with. */
#define RESOLVE(name)                                                          \
  __typeof__(&name) name##_fn = (__typeof__(&name))(void (*)(                  \
      void))GetProcAddress(module, MAKEINTRESOURCEA(PLUG_ORDINAL_##name));     \
  if (name##_fn == NULL) {                                                     \
    fprintf(stderr, "no entry point at ordinal %d (%s)\n",                     \
            PLUG_ORDINAL_##name, #name);                                       \
    return 1;                                                                  \
  }

typedef const char *(*service_log_fn)(void);

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: ordinal_host MODULE\n");
    return 2;
  }
  HMODULE module = LoadLibraryA(argv[1]);
  if (module == NULL) {
    fprintf(stderr, "%s does not load: error %lu\n", argv[1], GetLastError());
    return 1;
  }
  RESOLVE(WEP)
  RESOLVE(LIBMAIN)
  RESOLVE(PLUGTYPE)
  RESOLVE(PLUGPROCESS)
  RESOLVE(PLUGDESTROY)
  RESOLVE(PLUGUNIQUE)
  RESOLVE(PLUGDIALOG)
  RESOLVE(PLUGBUTTON)
  RESOLVE(PLUGDATA)
  RESOLVE(PLUGMOUSE)
  RESOLVE(PLUGDLLSIZE)
  RESOLVE(PLUGNEXTDLL)
  RESOLVE(PLUGDLLVERIFY)
  RESOLVE(PLUGCOMMAND)
  RESOLVE(PLUGBROADCAST)
  RESOLVE(PLUGACTIVATE)
  RESOLVE(PLUGPAINT)
  RESOLVE(PLUGRESIZE)
  RESOLVE(PLUGRECEIVE)

  /* The service module the module bound to is ours, and it has no names. */
  HMODULE services = GetModuleHandleA("TARSELW.dll");
  CHECK(services != NULL);
  if (services == NULL) {
    return 1;
  }
  CHECK(GetProcAddress(services, "TsGetPointer") == NULL);
  service_log_fn service_log = (service_log_fn)(void (*)(void))GetProcAddress(
      services, MAKEINTRESOURCEA(1000));
  CHECK(service_log != NULL);
  if (service_log == NULL) {
    return 1;
  }

  LPSLOT slot = (LPSLOT)&failures; /* any address will do */
  char cmdline[] = "";
  CHECK(LIBMAIN_fn(NULL, 0, 4096, cmdline) == 1);
  char title[PLUG_TITLE_BUFFER_SIZE];
  memset(title, 'x', sizeof title);
  CHECK(PLUGTYPE_fn(slot, title) == 1);
  CHECK(title[0] == '\0');
  CHECK(strstr(service_log(), "TsCaption(Dorvane)\n") != NULL);
  CHECK(strstr(service_log(), "TsSetPointer\n") != NULL);
  CHECK(PLUGUNIQUE_fn(NULL, NULL, NULL) == 1);
  CHECK(PLUGDIALOG_fn(slot, 7) == 2);
  CHECK(PLUGBUTTON_fn(slot, 1) == 1);
  CHECK(PLUGMOUSE_fn(slot, 1, 2, 3) == 1);
  CHECK(PLUGDLLSIZE_fn(slot) == 0);
  CHECK(PLUGDLLVERIFY_fn(slot, 0, NULL, NULL, NULL, NULL, NULL) == 5);
  CHECK(PLUGPROCESS_fn(slot) == 0);
  PLUGDESTROY_fn(slot);
  CHECK(WEP_fn(0) == 1);
  FreeLibrary(module);
  if (failures == 0) {
    printf("ok: %s bound by ordinal to a nameless service module\n", argv[1]);
  }
  return failures == 0 ? 0 : 1;
}
