/* A module that exports only the module-level entry points and PLUGTYPE:
 * a host cannot drive it. */
#include <stdint.h>

__attribute__((visibility("default"))) int WEP(int unused) {
  (void)unused;
  return 1;
}

__attribute__((visibility("default"))) int
LIBMAIN(void *instance, uint16_t dataseg, uint16_t heap, char *cmdline) {
  (void)instance;
  (void)dataseg;
  (void)heap;
  (void)cmdline;
  return 1;
}

__attribute__((visibility("default"))) uint16_t PLUGTYPE(void *slot,
                                                         char *title) {
  (void)slot;
  title[0] = '\0';
  return 1;
}
