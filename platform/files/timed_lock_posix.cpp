// A blocking lock request with a time limit, over a one-shot timer of the
// calling thread.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/files/timed_lock.h"

namespace files {
namespace {

using Clock = std::chrono::steady_clock;

// A real-time signal near the top of the range: the C library keeps the
// first ones, and programs that use one mostly pick from the bottom.
int WaitSignal() { return SIGRTMAX - 2; }

void Woken(int) {}

std::atomic<bool> waiting{false};

struct timespec Span(Clock::duration d) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d);
  return {static_cast<time_t>(ns.count() / 1'000'000'000),
          static_cast<long>(ns.count() % 1'000'000'000)};
}

int NonBlocking(int command) {
  return command == F_OFD_SETLKW ? F_OFD_SETLK : F_SETLK;
}

// Tries without waiting, pausing 1 ms between tries, until `deadline`.
int Polling(int file, int command, void *region, Clock::time_point deadline) {
  for (;;) {
    if (::fcntl(file, NonBlocking(command), region) == 0) {
      return 0;
    }
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
      return -1;
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      errno = EAGAIN;
      return -1;
    }
    const struct timespec pause = Span(std::min<Clock::duration>(
        std::chrono::milliseconds(1), deadline - now));
    ::nanosleep(&pause, nullptr);
  }
}

// Whether the wait signal is free to use on this thread.
bool SignalFree(int signal) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0 ||
      (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) {
    return false;
  }
  sigset_t blocked;
  return ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 &&
         sigismember(&blocked, signal) == 0;
}

int Blocking(int file, int command, void *region, Clock::time_point deadline) {
  const int signal = WaitSignal();
  if (!SignalFree(signal)) {
    return Polling(file, command, region, deadline);
  }
  struct sigaction woken {
  }, previous{};
  woken.sa_handler = Woken; // no SA_RESTART: the signal ends the wait
  sigemptyset(&woken.sa_mask);
  if (::sigaction(signal, &woken, &previous) != 0) {
    return Polling(file, command, region, deadline);
  }
  struct sigevent event {};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = signal;
  event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
  timer_t timer{};
  int result = -1;
  if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
    ::sigaction(signal, &previous, nullptr);
    return Polling(file, command, region, deadline);
  }
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline) {
      errno = EAGAIN;
      break;
    }
    // Armed again on each round: another signal may have cut the wait.
    struct itimerspec when {};
    when.it_value = Span(deadline - now);
    if (::timer_settime(timer, 0, &when, nullptr) != 0) {
      result = Polling(file, command, region, deadline);
      break;
    }
    result = ::fcntl(file, command, region);
    if (result == 0 || errno != EINTR) {
      break;
    }
  }
  const int error = errno;
  ::timer_delete(timer); // no signal comes after this
  ::sigaction(signal, &previous, nullptr);
  errno = error;
  return result;
}

} // namespace

int TimedLock(int file, int command, void *region,
              std::chrono::milliseconds wait) noexcept {
  if (::fcntl(file, NonBlocking(command), region) == 0) {
    return 0;
  }
  if ((errno != EAGAIN && errno != EACCES) || wait.count() <= 0) {
    return -1;
  }
  const auto deadline = Clock::now() + wait;
  if (waiting.exchange(true)) {
    return Polling(file, command, region, deadline);
  }
  const int result = Blocking(file, command, region, deadline);
  const int error = errno;
  waiting = false;
  errno = error;
  return result;
}

} // namespace files
