// PLUGPROCESS end to end, beside two floors of the file system calls
// alone, measured in alternation so that all three see the same disk:
//   locked floor:   the minimal safe sequence of one call on a shared
//                   board: open the directory, open the lock file and look
//                   at it, lock it, check that its name still leads to it,
//                   open the record without following a link, lock it
//                   shared and check it, read it, create the new file
//                   exclusively, write, sync, check the lock file's and the
//                   record's names again, rename, check the lock file's
//                   once more, sync the directory, unlock;
//   unlocked floor: the same without the lock file.
// BM_PlugProcessOverFloors reports "process/locked" (the call against the
// locked floor) and "locked/unlocked" (the lock's own price), on the disk
// (the build directory, which the benchmark runs in) and in memory
// (/dev/shm), in one run.  BM_EightProcessesOverFloor runs 8 processes on
// one board, calling or running the locked floor in turns, and reports
// "calls/floor", the calls per second against the floor's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callcounter/first_text_line.h"
#include "callcounter/record_names.h"
#include "platform/files/platform_file_system.h"
#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/stand_in_board.h"

namespace {

const char *const kFile = record_names::kRecord;
const std::string kLockFile =
    std::string(record_names::kRecord) + record_names::kLockSuffix;

// A scratch board directory, the current directory while it lives.
class ScratchBoard {
public:
  explicit ScratchBoard(const char *where = ".") {
    std::string name = std::string(where) + "/bench_board_XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    previous_ = std::filesystem::current_path();
    path_ = std::filesystem::absolute(name.c_str());
    std::filesystem::current_path(path_);
  }
  ~ScratchBoard() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }

private:
  std::filesystem::path previous_, path_;
};

// The module with one slot, its object made and a caller on the line.
class Slot {
public:
  Slot() : module_(std::string(VENTRIK_BUILD_DIR) + "/Ventrik.so") {
    if (!module_.IsOpen()) {
      std::fprintf(stderr, "%s\n", module_.Error().c_str());
      std::exit(1);
    }
    hosting::BoardSetup setup;
    setup.settings = {};
    setup.settings.SystemName = "Ventrik Demo Board";
    setup.record_calls = false;
    board_.emplace(module_, setup);
    board_->Start();
    tarselw::UserRecord caller;
    caller.First = "Dana";
    caller.Middle = "K";
    caller.Last = "Ryder";
    slot_ = board_->Arrive(1, caller).slot;
  }
  void Process() { board_->PLUGPROCESS(slot_); }

private:
  hosting::PluginModule module_;
  std::optional<hosting::StandInBoard> board_; // hangs up and ends
  LPSLOT slot_ = nullptr;
};

// The file system calls of one call's record, and nothing else; with
// `locked`, under the lock file as a call takes it.
void FloorCalls(unsigned n, bool locked) {
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int lock = -1;
  if (locked) {
    lock = ::openat(dir, kLockFile.c_str(),
                    O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    // A shared board's checks: what the lock file is (its owner, its
    // links) ...
    struct stat lock_info {};
    benchmark::DoNotOptimize(::fstat(lock, &lock_info));
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    // Waiting in the kernel, as a floor with peers must.
    benchmark::DoNotOptimize(::fcntl(lock, F_OFD_SETLKW, &region));
    // ... and that its name still leads to it once locked.
    benchmark::DoNotOptimize(
        ::fstatat(dir, kLockFile.c_str(), &lock_info, AT_SYMLINK_NOFOLLOW));
  }
  int fd = ::openat(dir, kFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat info {};
    if (locked) {
      // The shared lock on the record that keeps writers in place out.
      struct flock region {};
      region.l_type = F_RDLCK;
      region.l_whence = SEEK_SET;
      benchmark::DoNotOptimize(::fcntl(fd, F_OFD_SETLKW, &region));
    }
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      char buffer[4096];
      benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
    }
    ::close(fd);
  }
  const std::string temporary =
      std::string(kFile) + ".tmp-bench-1-" + std::to_string(n);
  fd = ::openat(dir, temporary.c_str(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  const std::string record = std::to_string(n) + ",\"Dana K Ryder\"";
  benchmark::DoNotOptimize(::write(fd, record.data(), record.size()));
  ::fdatasync(fd);
  ::close(fd);
  struct stat seen {};
  if (locked) {
    // Right before the rename: the lock file and the record are still the
    // ones this call holds and read (one who may rename the board's files
    // could have swapped them) ...
    benchmark::DoNotOptimize(
        ::fstatat(dir, kLockFile.c_str(), &seen, AT_SYMLINK_NOFOLLOW));
    benchmark::DoNotOptimize(::fstatat(dir, kFile, &seen, AT_SYMLINK_NOFOLLOW));
  }
  ::renameat(dir, temporary.c_str(), dir, kFile);
  if (locked) {
    // ... and the lock file still is right after it.
    benchmark::DoNotOptimize(
        ::fstatat(dir, kLockFile.c_str(), &seen, AT_SYMLINK_NOFOLLOW));
  }
  ::fsync(dir);
  if (lock >= 0) {
    ::close(lock);
  }
  ::close(dir);
}

// Where the scratch board is: 0 the disk (the current directory), 1 memory.
const char *Where(std::int64_t arg) { return arg == 0 ? "." : "/dev/shm"; }

void BM_PlugProcess(benchmark::State &state) {
  ScratchBoard board(Where(state.range(0)));
  Slot slot;
  for (auto _ : state) {
    slot.Process();
  }
}
BENCHMARK(BM_PlugProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LockedFloor(benchmark::State &state) {
  ScratchBoard board(Where(state.range(0)));
  unsigned n = 0;
  for (auto _ : state) {
    FloorCalls(n++, true);
  }
}
BENCHMARK(BM_LockedFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// All three in alternation; the reported time is the call's.
void BM_PlugProcessOverFloors(benchmark::State &state) {
  ScratchBoard board(Where(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "disk" : "memory");
  Slot slot;
  using Clock = std::chrono::steady_clock;
  Clock::duration process{}, locked{}, unlocked{};
  unsigned n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    slot.Process();
    const auto t1 = Clock::now();
    FloorCalls(n++, true);
    const auto t2 = Clock::now();
    FloorCalls(n++, false);
    const auto t3 = Clock::now();
    process += t1 - t0;
    locked += t2 - t1;
    unlocked += t3 - t2;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const auto ratio = [](Clock::duration a, Clock::duration b) {
    return b.count() > 0
               ? static_cast<double>(a.count()) / static_cast<double>(b.count())
               : 0.0;
  };
  state.counters["process/locked"] = ratio(process, locked);
  state.counters["locked/unlocked"] = ratio(locked, unlocked);
}
BENCHMARK(BM_PlugProcessOverFloors)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Runs `work(i)` for i = 0 .. calls-1 in each of `processes` children at
// once and answers how long they took together.
template <typename Work>
std::chrono::steady_clock::duration InProcesses(int processes, unsigned calls,
                                                Work work) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    const pid_t child = ::fork();
    if (child < 0) {
      std::perror("fork");
      std::exit(1);
    }
    if (child == 0) {
      for (unsigned i = 0; i < calls; ++i) {
        work(static_cast<unsigned>(p) * calls + i);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  return std::chrono::steady_clock::now() - start;
}

// The count the record holds now.
long RecordCount() {
  std::ifstream in(kFile);
  long count = -1;
  in >> count;
  return count;
}

void BM_EightProcessesOverFloor(benchmark::State &state) {
  constexpr int kProcesses = 8;
  constexpr unsigned kCalls = 200;
  ScratchBoard board(Where(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "disk" : "memory");
  Slot slot;
  using Clock = std::chrono::steady_clock;
  Clock::duration process{}, locked{};
  long expected = 0;
  for (auto _ : state) {
    const auto p =
        InProcesses(kProcesses, kCalls, [&slot](unsigned) { slot.Process(); });
    expected += kProcesses * kCalls;
    if (RecordCount() != expected) {
      state.SkipWithError("a count was lost");
      break;
    }
    const auto l = InProcesses(kProcesses, kCalls,
                               [](unsigned n) { FloorCalls(n, true); });
    process += p;
    locked += l;
    state.SetIterationTime(std::chrono::duration<double>(p).count());
    // The floor's records are bare counts; the next calls count on from
    // there, so the record is put back to what the calls made.
    std::ofstream(kFile) << expected << ",\"Dana K Ryder\"";
  }
  state.counters["calls/floor"] = process.count() > 0
                                      ? static_cast<double>(locked.count()) /
                                            static_cast<double>(process.count())
                                      : 0.0;
  state.counters["calls"] = static_cast<double>(expected);
}
BENCHMARK(BM_EightProcessesOverFloor)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A first line of several megabytes costs about one read of the file.
constexpr std::size_t kLongLine = 8 << 20;

void WriteLongRecord() {
  std::ofstream(kFile, std::ios::binary)
      << "7,\"" << std::string(kLongLine, 'n') << "\"\r\n";
}

void BM_ReadLongFirstLine(benchmark::State &state) {
  ScratchBoard board;
  WriteLongRecord();
  for (auto _ : state) {
    files::FileSystem &fs = files::PlatformFileSystem();
    files::Place place;
    files::OpenFile file;
    if (fs.Find(kFile, place) == files::Error::kNone &&
        fs.Open(place, place.name, file) == files::Error::kNone) {
      auto line = ReadFirstTextLine(fs, file, kLongLine + 16);
      benchmark::DoNotOptimize(line);
      fs.Close(file.file);
    }
    fs.Close(place.directory);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kLongLine));
}
BENCHMARK(BM_ReadLongFirstLine)->Unit(benchmark::kMillisecond);

void BM_ReadWholeFileOnce(benchmark::State &state) {
  ScratchBoard board;
  WriteLongRecord();
  for (auto _ : state) {
    std::string all;
    char buffer[4096];
    const int fd = ::open(kFile, O_RDONLY | O_CLOEXEC);
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
      all.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    benchmark::DoNotOptimize(all);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kLongLine));
}
BENCHMARK(BM_ReadWholeFileOnce)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
