/* A module of its own, not built on the framework: PLUGTYPE writes a title
 * longer than the 256 bytes it is given, and every other entry point
 * answers 0 and does nothing, which differs from the framework's answers
 * but breaks nothing. */
#include <stdlib.h>
#include <string.h>

#include "framework/entry_points.h"

/* The count includes the terminating NUL: 299 'x' fill indexes 0 to 298 and the zero lands at 299,
   so a 256-byte title buffer is overrun by 44 bytes. */
enum { kTitleLength = 300 };

int WEP(int unused) {
  (void)unused;
  return 1;
}

int LIBMAIN(void *instance, uint16_t dataseg, uint16_t wHeapSize,
            char *cmdline) {
  (void)instance;
  (void)dataseg;
  (void)wHeapSize;
  (void)cmdline;
  return 1;
}

uint16_t PLUGTYPE(LPSLOT slot, char *title) {
  /* The one-byte block only gives the slot something to hold until PLUGDESTROY. It is stored
     before the title is written, so the slot is already registered when the overrun happens. */
  TsSetPointer(slot, malloc(1));
  /* A null title skips the write; the block is registered and 1 returned all the same. */
  if (title != NULL) {
    memset(title, 'x', kTitleLength - 1);
    title[kTitleLength - 1] = '\0';
  }
  return 1;
}

/* Releases the block PLUGTYPE stored. free accepts null, so a malloc that failed there needs no
   case of its own. */
void PLUGDESTROY(LPSLOT slot) { free(TsGetPointer(slot)); }

uint16_t PLUGPROCESS(LPSLOT slot) {
  (void)slot;
  return 0;
}

/* validator_test.cpp looks for "PLUGUNIQUE 0 (framework: 1)" in the output, so another answer here
   breaks that expectation. `out` stays unwritten. */
int PLUGUNIQUE(LPSLOT slot, const char *in, char *out) {
  (void)slot;
  (void)in;
  (void)out;
  return 0;
}

/* The same expected text holds "PLUGDIALOG 0 (framework: 2)": the 0 must stay, whatever `result`
   is passed in. */
uint16_t PLUGDIALOG(LPSLOT slot, uint16_t result) {
  (void)slot;
  (void)result;
  return 0;
}

uint16_t PLUGBUTTON(LPSLOT slot, uint16_t id) {
  (void)slot;
  (void)id;
  return 0;
}

int PLUGDATA(LPSLOT slot, int16_t more, void *data) {
  (void)slot;
  (void)more;
  (void)data;
  return 0;
}

uint16_t PLUGMOUSE(LPSLOT slot, uint8_t code, uint16_t x, uint16_t y) {
  (void)slot;
  (void)code;
  (void)x;
  (void)y;
  return 0;
}

uint32_t PLUGDLLSIZE(LPSLOT slot) {
  (void)slot;
  return 0;
}

int PLUGNEXTDLL(LPSLOT slot, char *name, uint16_t limit, char *dest,
                uint16_t dlim) {
  (void)slot;
  (void)name;
  (void)limit;
  (void)dest;
  (void)dlim;
  return 0;
}

uint16_t PLUGDLLVERIFY(LPSLOT slot, uint32_t curOS, VS_FIXEDFILEINFO *info,
                       char *company, char *intern, char *ver, char *descript) {
  (void)slot;
  (void)curOS;
  (void)info;
  (void)company;
  (void)intern;
  (void)ver;
  (void)descript;
  return 0;
}

uint16_t PLUGCOMMAND(LPSLOT slot, uint8_t *cmd, uint16_t len) {
  (void)slot;
  (void)cmd;
  (void)len;
  return 0;
}

uint16_t PLUGBROADCAST(LPSLOT slot, uint8_t *data, uint16_t len) {
  (void)slot;
  (void)data;
  (void)len;
  return 0;
}

void PLUGACTIVATE(LPSLOT slot, int active) {
  (void)slot;
  (void)active;
}

void PLUGPAINT(LPSLOT slot, HDC dc, int erase, RECT *rect) {
  (void)slot;
  (void)dc;
  (void)erase;
  (void)rect;
}

void PLUGRESIZE(LPSLOT slot, uint16_t width, uint16_t height) {
  (void)slot;
  (void)width;
  (void)height;
}

uint16_t PLUGRECEIVE(LPSLOT slot, uint8_t *data, uint16_t len,
                     uint32_t sender) {
  (void)slot;
  (void)data;
  (void)len;
  (void)sender;
  return 0;
}
