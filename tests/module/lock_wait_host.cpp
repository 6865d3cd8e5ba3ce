// The lock wait as a host with threads meets it: a host of its own, in
// C++, that defines every service itself (safely for several threads) and
// loads both modules at once.  While another caller holds the record's
// lock, a line of each module waits at the same time, and a thread of the
// host installs and removes its own handler for a real-time signal near
// the top of the range, the kind a lock wait might have borrowed.  Each
// call ends at its bound, the host's handler is never called, and the
// host's disposition, masks and pending signals are as it left them.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "framework/entry_points.h"
#include "host/tarselw.h"
#include "tests/support/board_directory.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What the host keeps per line: the module's pointer and the caption.
struct Line {
  void *pointer = nullptr;
  std::string caption;
};
std::mutex lines_mutex;
std::array<Line, 2> lines;
std::array<char, 2> slot_tokens; // their addresses are the slots

LPSLOT SlotOf(std::size_t i) {
  return reinterpret_cast<LPSLOT>(&slot_tokens[i]);
}
Line &LineOf(LPSLOT slot) {
  return lines[reinterpret_cast<char *>(slot) == &slot_tokens[0] ? 0 : 1];
}

void NoText(char *dst, std::uint16_t limit) {
  if (dst != nullptr && limit > 0) {
    dst[0] = '\0';
  }
}

} // namespace

extern "C" {

void TsSetPointer(LPSLOT slot, void *pointer) {
  std::lock_guard<std::mutex> hold(lines_mutex);
  LineOf(slot).pointer = pointer;
}
void *TsGetPointer(LPSLOT slot) {
  std::lock_guard<std::mutex> hold(lines_mutex);
  return LineOf(slot).pointer;
}
std::uint16_t TsSlot(LPSLOT slot) {
  return reinterpret_cast<char *>(slot) == &slot_tokens[0] ? 1 : 2;
}
void TsCaption(LPSLOT slot, const char *text) {
  std::lock_guard<std::mutex> hold(lines_mutex);
  LineOf(slot).caption = text != nullptr ? text : "";
}
void TsFreeLangLibrary(LPSLOT) {}
void TsExecDialog(LPSLOT) {}
void TsNewDialog(LPSLOT, const char *, std::uint16_t, std::uint16_t,
                 std::uint16_t, std::uint16_t) {}
std::uint32_t TsDateTimeNow(void) { return 0; }
void TsDateDecode(std::uint32_t, std::uint16_t *y, std::uint16_t *m,
                  std::uint16_t *d) {
  *y = 1996;
  *m = 7;
  *d = 4;
}

#define USER_TEXT(g, s, Field)                                                 \
  void TsGetUser##Field(LPSLOT, char *dst, std::uint16_t limit) {              \
    NoText(dst, limit);                                                        \
  }                                                                            \
  void TsSetUser##Field(LPSLOT, const char *) {}
TS_USER_TEXT_FIELDS(USER_TEXT)
#define USER_NUMBER(g, s, Field, bits)                                         \
  TS_UINT(bits) TsGetUser##Field(LPSLOT) { return 0; }                         \
  void TsSetUser##Field(LPSLOT, TS_UINT(bits)) {}
TS_USER_NUMBER_FIELDS(USER_NUMBER)
#define USER_READONLY(o, Field, bits)                                          \
  TS_UINT(bits) TsGetUser##Field(LPSLOT) { return 0; }
TS_USER_READONLY_NUMBERS(USER_READONLY)
#define USER_DATE(o, Field) USER_READONLY(o, Field, 32)
TS_USER_DATE_FIELDS(USER_DATE)
#define SYS_TEXT(o, Setting)                                                   \
  void TsGetSys##Setting(LPSLOT, char *dst, std::uint16_t limit) {             \
    NoText(dst, limit);                                                        \
  }
TS_SYS_TEXT_SETTINGS(SYS_TEXT)
#define SYS_NUMBER(o, Setting, bits)                                           \
  TS_UINT(bits) TsGetSys##Setting(LPSLOT) { return 0; }
TS_SYS_NUMBER_SETTINGS(SYS_NUMBER)
#define DATE_TEXT(o, Service)                                                  \
  void Service(LPSLOT, std::uint32_t, char *dst, std::uint16_t limit) {        \
    NoText(dst, limit);                                                        \
  }
TS_DATE_TEXT_SERVICES(DATE_TEXT)
#define DIALOG_ITEM(o, Service)                                                \
  void Service(LPSLOT, std::uint16_t, std::uint16_t, std::uint16_t,            \
               std::uint16_t, std::uint16_t, std::uint32_t, const char *) {}
TS_DIALOG_ITEM_SERVICES(DIALOG_ITEM)

} // extern "C"

namespace {

const char *const kFile = "call_cnt.cfg";
const char *const kLock = "call_cnt.cfg.lock";
const char *const kNotSaved = "Dorvane: call count not saved: "
                              "call_cnt.cfg.lock: another caller held the "
                              "lock too long";
// The module's wait, and its brief one once a wait ran out.
constexpr auto kWait = 10s;
constexpr auto kBriefWait = 250ms;
// How far from its bound a call may end, besides the machine's own delay.
constexpr auto kSlack = 500ms;

int HostSignal() { return SIGRTMAX - 2; }

std::atomic<int> host_handler_calls{0};
void HostHandler(int) { ++host_handler_calls; }

// One of the two modules, loaded as a host loads it.
class Module {
public:
  explicit Module(const char *file) {
    const std::string path = std::string(VENTRIK_BUILD_DIR) + "/" + file;
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      ADD_FAILURE() << ::dlerror();
      return;
    }
    Resolve("PLUGTYPE", type_);
    Resolve("PLUGPROCESS", process_);
    Resolve("PLUGDESTROY", destroy_);
  }
  ~Module() {
    if (handle_ != nullptr) {
      ::dlclose(handle_);
    }
  }
  bool Loaded() const { return type_ && process_ && destroy_; }
  decltype(&PLUGTYPE) type_ = nullptr;
  decltype(&PLUGPROCESS) process_ = nullptr;
  decltype(&PLUGDESTROY) destroy_ = nullptr;

private:
  template <typename F> void Resolve(const char *name, F &fn) {
    void *symbol = ::dlsym(handle_, name);
    std::memcpy(&fn, &symbol, sizeof symbol);
    if (fn == nullptr) {
      ADD_FAILURE() << "missing " << name;
    }
  }
  void *handle_ = nullptr;
};

// The host's signal state a call must leave as it found it.
struct SignalState {
  sigset_t mask, pending;
  bool operator==(const SignalState &other) const {
    for (int s = 1; s <= SIGRTMAX; ++s) {
      if (sigismember(&mask, s) != sigismember(&other.mask, s) ||
          sigismember(&pending, s) != sigismember(&other.pending, s)) {
        return false;
      }
    }
    return true;
  }
  static SignalState Now() {
    SignalState state{};
    pthread_sigmask(SIG_BLOCK, nullptr, &state.mask);
    sigpending(&state.pending);
    return state;
  }
};

// What one line's call took and left.
struct Call {
  Clock::duration took{};
  bool signals_kept = false;
  std::string caption;
};

// Both lines call at once, each from a thread of its own; the first one
// with the host's signal blocked in its mask, the second without.  A third
// thread sleeps for `bound` to show how late this machine wakes a sleeper.
std::array<Call, 2> CallAtOnce(std::array<Module *, 2> modules,
                               Clock::duration bound,
                               Clock::duration &lateness) {
  std::array<Call, 2> calls;
  std::atomic<int> ready{0};
  const auto line = [&](std::size_t i) {
    if (i == 0) {
      sigset_t blocked;
      sigemptyset(&blocked);
      sigaddset(&blocked, HostSignal());
      pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    }
    const SignalState before = SignalState::Now();
    ++ready;
    while (ready < 3) {
      std::this_thread::yield();
    }
    const auto start = Clock::now();
    EXPECT_EQ(modules[i]->process_(SlotOf(i)), 0);
    calls[i].took = Clock::now() - start;
    calls[i].signals_kept = SignalState::Now() == before;
    std::lock_guard<std::mutex> hold(lines_mutex);
    calls[i].caption = lines[i].caption;
  };
  std::thread first(line, 0), second(line, 1);
  std::thread sleeper([&] {
    ++ready;
    while (ready < 3) {
      std::this_thread::yield();
    }
    const auto start = Clock::now();
    std::this_thread::sleep_for(bound);
    lateness = Clock::now() - start - bound;
  });
  first.join();
  second.join();
  sleeper.join();
  return calls;
}

TEST(LockWaitHostTest, TwoModulesWaitAtOnceAndLeaveTheHostsSignalsAlone) {
  BoardDirectory board;
  BoardDirectory::Write(kFile, "41,\"Caller A\"");
  // Another caller's lock, held through an open file of this process.
  const int held = ::open(kLock, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  struct flock region {};
  region.l_type = F_WRLCK;
  region.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &region), 0);

  Module name("Ventrik" VENTRIK_MODULE_SUFFIX);
  Module handle("Ventrik-handle" VENTRIK_MODULE_SUFFIX);
  ASSERT_TRUE(name.Loaded() && handle.Loaded());
  const std::array<Module *, 2> modules{&name, &handle};
  char title[PLUG_TITLE_BUFFER_SIZE];
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(modules[i]->type_(SlotOf(i), title), 1);
  }

  // The host's own handler comes and goes while the lines wait, and is
  // left installed.
  struct sigaction host_action {};
  host_action.sa_handler = HostHandler;
  sigemptyset(&host_action.sa_mask);
  std::atomic<bool> done{false};
  std::thread fiddler([&] {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    while (!done) {
      sigaction(HostSignal(), &host_action, nullptr);
      std::this_thread::sleep_for(1ms);
      sigaction(HostSignal(), &plain, nullptr);
      std::this_thread::sleep_for(1ms);
    }
    sigaction(HostSignal(), &host_action, nullptr);
  });

  const auto expect_bound = [](const std::array<Call, 2> &calls,
                               Clock::duration bound, Clock::duration late,
                               const std::string &caption) {
    for (const Call &call : calls) {
      EXPECT_GE(call.took, bound - kSlack);
      EXPECT_LE(call.took, bound + kSlack + std::max(late, Clock::duration{}))
          << "the machine was " << late.count() << " ns late itself";
      EXPECT_TRUE(call.signals_kept) << "the calling thread's mask or "
                                        "pending signals changed";
      EXPECT_EQ(call.caption, caption);
    }
  };
  Clock::duration late{};
  // A whole wait, then (for each module of its own) the brief one.
  expect_bound(CallAtOnce(modules, kWait, late), kWait, late, kNotSaved);
  expect_bound(CallAtOnce(modules, kBriefWait, late), kBriefWait, late,
               kNotSaved);
  EXPECT_EQ(BoardDirectory::Read(kFile), "41,\"Caller A\"");
  ::close(held);
  const std::array<Call, 2> saved = CallAtOnce(modules, 0ms, late);
  for (const Call &call : saved) {
    EXPECT_EQ(call.caption, "Dorvane");
    EXPECT_LE(call.took, kWait) << "the lock was taken once it came free";
  }
  EXPECT_EQ(BoardDirectory::Read(kFile).value_or("").substr(0, 3), "43,")
      << "both calls counted";

  done = true;
  fiddler.join();
  struct sigaction now {};
  sigaction(HostSignal(), nullptr, &now);
  EXPECT_EQ(now.sa_handler, &HostHandler) << "the host's handler stays";
  EXPECT_EQ(host_handler_calls.load(), 0) << "no signal came to the host";
  for (std::size_t i = 0; i < 2; ++i) {
    modules[i]->destroy_(SlotOf(i));
  }
}

} // namespace
