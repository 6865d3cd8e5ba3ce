// PLUGPROCESS end to end, beside a baseline that makes only the file
// system calls a call needs: read the record, write and sync a new file,
// put it in place, sync the directory.  The "ratio" counter is the call's
// time over the baseline's, measured in alternation so that both see the
// same disk.  Run from build/<preset>/: the board directory is made there.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "callcounter/first_text_line.h"
#include "platform/files/platform_file_system.h"
#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/plugin_module.h"

namespace {

const char *const kFile = "call_cnt.cfg";

// A scratch board directory, the current directory while it lives.
class ScratchBoard {
public:
  ScratchBoard() {
    char name[] = "bench_board_XXXXXX";
    if (::mkdtemp(name) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    previous_ = std::filesystem::current_path();
    path_ = std::filesystem::absolute(name);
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
    tarselw::Host &host = tarselw::Host::Instance();
    host.Reset();
    host.SetRecording(false);
    host.Board().SystemName = "Ventrik Demo Board";
    slot_ = host.OpenSlot(1);
    host.User(slot_).First = "Dana";
    host.User(slot_).Middle = "K";
    host.User(slot_).Last = "Ryder";
    char title[PLUG_TITLE_BUFFER_SIZE];
    module_.Entry().PLUGTYPE(slot_, title);
  }
  ~Slot() {
    module_.Entry().PLUGDESTROY(slot_);
    tarselw::Host::Instance().Reset();
  }
  void Process() { module_.Entry().PLUGPROCESS(slot_); }

private:
  ventrik_host::PluginModule module_;
  LPSLOT slot_ = nullptr;
};

// The same system calls a call makes on its record, and nothing else.
void FileCallsOnly(unsigned n) {
  char buffer[4096];
  int fd = ::open(kFile, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
  }
  struct stat old {};
  const bool exists = ::stat(kFile, &old) == 0;
  const std::string temporary = std::string(kFile) + ".tmp-" +
                                std::to_string(::getpid()) + "-" +
                                std::to_string(n);
  fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (exists) {
    (void)::fchmod(fd, old.st_mode & 07777);
  }
  const std::string record = std::to_string(n) + ",\"Dana K Ryder\"";
  benchmark::DoNotOptimize(::write(fd, record.data(), record.size()));
  ::fdatasync(fd);
  ::close(fd);
  ::rename(temporary.c_str(), kFile);
  fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(fd);
  ::close(fd);
}

void BM_PlugProcess(benchmark::State &state) {
  ScratchBoard board;
  Slot slot;
  for (auto _ : state) {
    slot.Process();
  }
}
BENCHMARK(BM_PlugProcess)->Unit(benchmark::kMicrosecond);

void BM_FileCallsOnly(benchmark::State &state) {
  ScratchBoard board;
  unsigned n = 0;
  for (auto _ : state) {
    FileCallsOnly(n++);
  }
}
BENCHMARK(BM_FileCallsOnly)->Unit(benchmark::kMicrosecond);

// Both in alternation; the reported time is the call's.
void BM_PlugProcessOverFileCalls(benchmark::State &state) {
  ScratchBoard board;
  Slot slot;
  using Clock = std::chrono::steady_clock;
  Clock::duration process{}, baseline{};
  unsigned n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    slot.Process();
    const auto t1 = Clock::now();
    FileCallsOnly(n++);
    const auto t2 = Clock::now();
    process += t1 - t0;
    baseline += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["ratio"] = baseline.count() > 0
                                ? static_cast<double>(process.count()) /
                                      static_cast<double>(baseline.count())
                                : 0.0;
}
BENCHMARK(BM_PlugProcessOverFileCalls)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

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
