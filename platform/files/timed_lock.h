// A lock request that waits in the system, for at most a given time.
//
// POSIX has no lock call with a time limit.  The wait is a blocking
// request cut short by a signal from a timer of this thread alone: the
// system wakes a waiter when the holder lets go, so waiting callers take
// their turns as the lock is freed instead of polling for it and losing
// to whoever happens to come by.  The module may start no thread and must
// not disturb its host, so the timer and the signal's handler live only
// for the wait, and the signal is one no part of the process uses: when
// its disposition is not the default, or it is blocked in this thread, or
// another thread is waiting this way already, the wait falls back to
// polling with short pauses.
#pragma once

#include <chrono>

namespace files {

// Runs fcntl(`file`, `command`, `region`) for a lock `command` that waits
// (F_OFD_SETLKW or F_SETLKW) with `region` a struct flock; gives up after
// `wait`.  0 on success, else -1 with errno set (EAGAIN when the time ran
// out).
int TimedLock(int file, int command, void *region,
              std::chrono::milliseconds wait) noexcept;

} // namespace files
