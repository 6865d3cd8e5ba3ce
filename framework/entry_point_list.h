/*
 * The module's entry points: the one list everything about them is made
 * from.  Each row is
 *
 *   X(ordinal, name, result, (parameters), neutral)
 *
 * in ordinal order, nineteen of them; this is the one place that counts
 * them.  `neutral` is what the entry point answers when the
 * slot has no object (for LIBMAIN, WEP and PLUGUNIQUE, what they always
 * answer; for PLUGTYPE, the answer when no object could be made); it may
 * use the parameters, and PLUG_NO_RESULT stands for none.
 *
 * The prototypes (entry_points.h), the trampolines that forward to the
 * slot's object (entry_points.cpp), the export script and module-definition
 * file and the generated ordinals (cmake/Exports.cmake), the host program's
 * binding and the tests all expand this list.  The build reads the ordinal
 * and the name from the first line of each row.
 *
 * Compiles as C and as C++.
 */
#ifndef VENTRIK_FRAMEWORK_ENTRY_POINT_LIST_H
#define VENTRIK_FRAMEWORK_ENTRY_POINT_LIST_H

#define PLUG_NO_RESULT (void)0

// clang-format off
#define PLUG_ENTRY_POINT_LIST(X)                                               \
  X(1, WEP, int, (int unused), 1)                                              \
  X(2, LIBMAIN, int,                                                           \
    (void *instance, uint16_t dataseg, uint16_t wHeapSize, char *cmdline), 1)  \
  X(3, PLUGTYPE, uint16_t, (LPSLOT slot, char *title), 0)                      \
  X(4, PLUGPROCESS, uint16_t, (LPSLOT slot), 0)                                \
  X(5, PLUGDESTROY, void, (LPSLOT slot), PLUG_NO_RESULT)                       \
  X(6, PLUGUNIQUE, int, (LPSLOT slot, const char *in, char *out), 1)           \
  X(7, PLUGDIALOG, uint16_t, (LPSLOT slot, uint16_t result), 2)                \
  X(8, PLUGBUTTON, uint16_t, (LPSLOT slot, uint16_t id), 1)                    \
  X(9, PLUGDATA, int, (LPSLOT slot, int16_t more, void *data), 0)              \
  X(10, PLUGMOUSE, uint16_t,                                                   \
    (LPSLOT slot, uint8_t code, uint16_t x, uint16_t y), 1)                    \
  X(11, PLUGDLLSIZE, uint32_t, (LPSLOT slot), 0)                               \
  X(12, PLUGNEXTDLL, int,                                                      \
    (LPSLOT slot, char *name, uint16_t limit, char *dest, uint16_t dlim), 0)   \
  X(13, PLUGDLLVERIFY, uint16_t,                                               \
    (LPSLOT slot, uint32_t curOS, VS_FIXEDFILEINFO *info, char *company,       \
     char *intern, char *ver, char *descript),                                 \
    (curOS == 1 ? VERSION_CHECK_NO_RESOURCE : VERSION_CHECK_OTHER_SYSTEM))     \
  X(14, PLUGCOMMAND, uint16_t, (LPSLOT slot, uint8_t *cmd, uint16_t len), 2)   \
  X(15, PLUGBROADCAST, uint16_t,                                               \
    (LPSLOT slot, uint8_t *data, uint16_t len), 1)                             \
  X(16, PLUGACTIVATE, void, (LPSLOT slot, int active), PLUG_NO_RESULT)         \
  X(17, PLUGPAINT, void, (LPSLOT slot, HDC dc, int erase, RECT *rect),         \
    PLUG_NO_RESULT)                                                            \
  X(18, PLUGRESIZE, void, (LPSLOT slot, uint16_t width, uint16_t height),      \
    PLUG_NO_RESULT)                                                            \
  X(19, PLUGRECEIVE, uint16_t,                                                 \
    (LPSLOT slot, uint8_t *data, uint16_t len, uint32_t sender), 1)
// clang-format on

#endif
