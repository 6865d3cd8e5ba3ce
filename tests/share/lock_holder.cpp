// Takes the lock a call takes on a record's lock file and keeps it until
// it is killed: the holder a test kills in the middle of others' calls.
// Usage: lock_holder LOCK-FILE; prints "locked" once it holds the lock.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lock_holder LOCK-FILE\n");
    return 2;
  }
  const int file = ::open(argv[1], O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
  if (file < 0) {
    std::perror(argv[1]);
    return 1;
  }
  struct flock region {};
  region.l_type = F_WRLCK;
  region.l_whence = SEEK_SET;
  if (::fcntl(file, F_OFD_SETLKW, &region) != 0) {
    std::perror("F_OFD_SETLKW");
    return 1;
  }
  std::printf("locked\n");
  std::fflush(stdout);
  for (;;) {
    ::pause();
  }
}
