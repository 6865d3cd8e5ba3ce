/* Stops a process at the moment a fault of the share test is about: the
 * record's new file written, its rename over the record not yet made, the
 * lock held.  Preloaded (LD_PRELOAD) into one host program; when the
 * environment names a file in VENTRIK_STOP_AT_RENAME, the first rename
 * writes the process id there and the process stops itself (SIGSTOP).
 * The test then makes its fault and kills it, or lets it go on with
 * SIGCONT, and the rename is made as it would have been. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int stopped_once;

static void StopHere(void) {
  const char *where = getenv("VENTRIK_STOP_AT_RENAME");
  if (where == NULL || stopped_once) {
    return;
  }
  stopped_once = 1;
  char text[32];
  const int n = snprintf(text, sizeof text, "%ld\n", (long)getpid());
  /* Written under another name, then renamed: the test never reads half. */
  char partial[4096];
  snprintf(partial, sizeof partial, "%s.partial", where);
  const int file = open(partial, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file >= 0) {
    (void)!write(file, text, (size_t)n);
    close(file);
    rename(partial, where);
  }
  raise(SIGSTOP);
}

int renameat(int from_dir, const char *from, int to_dir, const char *to) {
  int (*real)(int, const char *, int, const char *);
  *(void **)&real = dlsym(RTLD_NEXT, "renameat");
  StopHere();
  return real(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char *from, int to_dir, const char *to,
              unsigned flags) {
  int (*real)(int, const char *, int, const char *, unsigned);
  *(void **)&real = dlsym(RTLD_NEXT, "renameat2");
  StopHere();
  return real(from_dir, from, to_dir, to, flags);
}
