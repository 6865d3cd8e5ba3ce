// A lock request with a time limit: tries that do not wait, with pauses of
// random length between them, until the deadline.
#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/files/timed_lock.h"

namespace files {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

// The usual pause, and the longest; a share where a try takes long gets
// pauses of several tries' length, so that waiters do not crowd its server.
constexpr microseconds kPause{1000};
constexpr microseconds kLongestPause{50'000};
constexpr int kTriesPerPause = 8;

int NonBlocking(int command) {
  return command == F_OFD_SETLKW ? F_OFD_SETLK : F_SETLK;
}

bool HeldByAnother(int error) { return error == EAGAIN || error == EACCES; }

// Numbers that differ between waiters and between their pauses, from a
// seed of the clock, the waiter's stack and a count of waits: nothing of
// the process (no shared generator, no system call) is drawn on.
class Jitter {
public:
  explicit Jitter(const void *stack) {
    static std::atomic<std::uint64_t> waits{0};
    state_ =
        static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()) ^
        (reinterpret_cast<std::uintptr_t>(stack) << 16) ^
        (waits.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull);
    state_ |= 1;
  }
  // A pause between half and one and a half times `usual`.
  Clock::duration Pause(Clock::duration usual) {
    state_ ^= state_ << 13; // xorshift64
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    const auto span = static_cast<std::uint64_t>(usual.count());
    return usual / 2 +
           Clock::duration(static_cast<Clock::rep>(state_ % (span + 1)));
  }

private:
  std::uint64_t state_;
};

void Sleep(Clock::duration d) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d);
  struct timespec pause {
    static_cast<time_t>(ns.count() / 1'000'000'000),
        static_cast<long>(ns.count() % 1'000'000'000)
  };
  // A signal of the host's may cut it short: the caller's loop looks at
  // the clock again, so the rest of the pause is simply skipped.
  ::nanosleep(&pause, nullptr);
}

} // namespace

int TimedLock(int file, int command, void *region,
              std::chrono::milliseconds wait) noexcept {
  const int attempt = NonBlocking(command);
  // The clock is read only once a wait begins: the first try is the one
  // nearly every call makes, and all it costs is the try.
  if (::fcntl(file, attempt, region) == 0) {
    return 0;
  }
  if (!HeldByAnother(errno) || wait.count() <= 0) {
    return -1;
  }
  auto before = Clock::now();
  const auto deadline = before + wait;
  Jitter jitter(&before);
  Clock::duration usual = kPause;
  for (;;) {
    const auto now = Clock::now();
    usual = std::clamp<Clock::duration>(kTriesPerPause * (now - before), kPause,
                                        kLongestPause);
    if (now >= deadline) {
      errno = EAGAIN;
      return -1;
    }
    // The last pause ends at the deadline, and one more try is made there.
    Sleep(std::min<Clock::duration>(jitter.Pause(usual), deadline - now));
    before = Clock::now();
    if (::fcntl(file, attempt, region) == 0) {
      return 0;
    }
    if (!HeldByAnother(errno) && errno != EINTR) {
      return -1;
    }
  }
}

} // namespace files
