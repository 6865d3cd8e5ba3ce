// A lock request that gives up after a given time.
//
// POSIX has no lock call with a time limit, and a blocking request can
// only be cut short by a signal, which would borrow what the host owns
// (a signal's disposition, a timer, the mask) and which the host, another
// copy of this module or another thread may change at any moment.  So the
// wait is a series of tries that do not wait, with pauses between them:
// it needs nothing but the file and the thread's own sleep.
//
// The pauses are drawn at random (about 1 ms, longer on a share where a
// try itself takes long), so no waiter keeps missing the moments the lock
// comes free, and waiters take their turns in no fixed order: with many
// waiters each gets in within a few holders' turns.  The last try is made
// at the deadline itself, so the wait is exactly as long as it was given.
#pragma once

#include <chrono>

namespace files {

// Runs fcntl(`file`, `command`, `region`) for a lock `command` that waits
// (F_OFD_SETLKW or F_SETLKW) with `region` a struct flock, as a series of
// its non-waiting form (F_OFD_SETLK or F_SETLK); gives up after `wait`.
// 0 on success, else -1 with errno set (EAGAIN when the time ran out).
int TimedLock(int file, int command, void *region,
              std::chrono::milliseconds wait) noexcept;

} // namespace files
