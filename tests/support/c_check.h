/* CHECK for the test programs written in C: a condition that does not hold
 * is reported on stderr and counted in `failures`, and the program goes
 * on.  For a program of one file. */
#ifndef VENTRIK_TESTS_SUPPORT_C_CHECK_H
#define VENTRIK_TESTS_SUPPORT_C_CHECK_H

#include <stdio.h>

static int failures;
#define CHECK(cond)                                                            \
  do {                                                                         \
    if (!(cond)) {                                                             \
      fprintf(stderr, "check failed: %s\n", #cond);                            \
      ++failures;                                                              \
    }                                                                          \
  } while (0)

#endif
