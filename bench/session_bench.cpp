// Sessions the way the host program plays them, against the built module:
// a fixed number of lines stays busy, and each new call waits for the
// oldest caller on to hang up.  Every call sends an enter to the objects
// of the other busy lines and an all-here to the new one, every hang-up a
// leave to the others, and the callers still on at the end hang up oldest
// first.
//
//   session/lines:K  one session of kCalls calls with K lines busy
//
// The items are calls, so items_per_second is calls per second.  At the
// end it prints each line count's rate over the rate at 16 lines.
//
// The board directory (the call counter's record) is made in the
// directory --board_dir names, /dev/shm by default where there is one (so
// the file system costs least and the broadcasts show), else the current
// directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/hosting/plugin_module.h"
#include "tools/hosting/session.h"
#include "tools/hosting/session_script.h"

namespace {

constexpr std::size_t kCalls = 10000;
constexpr int kLineCounts[] = {1, 16, 64, 255};
constexpr int kReferenceLines = 16;

std::filesystem::path g_board_parent;

// A scratch board directory, the current directory while it lives.
class ScratchBoard {
public:
  ScratchBoard() {
    std::string name = (g_board_parent / "session_board_XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
      std::perror(name.c_str());
      std::exit(1);
    }
    previous_ = std::filesystem::current_path();
    path_ = name;
    std::filesystem::current_path(path_);
  }
  ~ScratchBoard() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  ScratchBoard(const ScratchBoard &) = delete;
  ScratchBoard &operator=(const ScratchBoard &) = delete;

private:
  std::filesystem::path previous_, path_;
};

// `calls` calls on `lines` lines: the first fill the lines in order, each
// later one takes the line of the caller who has been on longest, who
// hangs up just before.
std::vector<hosting::SessionEvent> BusyLines(std::size_t lines,
                                             std::size_t calls) {
  using hosting::SessionEvent;
  std::vector<SessionEvent> events;
  for (std::size_t n = 0; n < calls; ++n) {
    const auto line = static_cast<std::uint16_t>(n % lines + 1);
    if (n >= lines) {
      SessionEvent hangup;
      hangup.kind = SessionEvent::Kind::kHangUp;
      hangup.line = line;
      events.push_back(std::move(hangup));
    }
    SessionEvent call;
    call.kind = SessionEvent::Kind::kCall;
    call.line = line;
    call.caller.ID = static_cast<std::uint32_t>(n + 1);
    call.caller.First = "Caller";
    call.caller.Last = std::to_string(n + 1);
    call.caller.Handle = "c" + std::to_string(n + 1);
    events.push_back(std::move(call));
  }
  return events;
}

void Session(benchmark::State &state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  const std::vector<hosting::SessionEvent> events = BusyLines(lines, kCalls);
  if (const std::string why = hosting::CheckEvents(events); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  const hosting::PluginModule module(std::string(VENTRIK_BUILD_DIR) +
                                     "/Ventrik.so");
  if (!module.IsOpen()) {
    state.SkipWithError(module.Error().c_str());
    return;
  }
  ScratchBoard board;
  const hosting::SessionOptions options;
  std::ostream discard(nullptr); // what the session prints is not wanted
  for (auto _ : state) {
    hosting::RunSession(module, events, options, discard);
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kCalls));
}

// The console output, then each line count's calls per second over the
// rate at kReferenceLines.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions, the mean stands for the benchmark.
    for (const Run &run : runs) {
      const auto rate = run.counters.find("items_per_second");
      if (rate != run.counters.end() && !run.error_occurred &&
          (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")) {
        rate_[run.run_name.str()] = rate->second.value;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto reference = rate_.find(Name(kReferenceLines));
    if (reference == rate_.end() || reference->second <= 0) {
      return;
    }
    for (int lines : kLineCounts) {
      const auto at = rate_.find(Name(lines));
      if (at != rate_.end()) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "ratio calls/s at %3d lines / at %d lines = %.2f\n",
                      lines, kReferenceLines, at->second / reference->second);
        GetOutputStream() << text;
      }
    }
  }

private:
  static std::string Name(int lines) {
    return "session/lines:" + std::to_string(lines) + "/real_time";
  }
  std::map<std::string, double> rate_;
};

// Takes --board_dir=DIR out of the arguments.
std::filesystem::path BoardParent(int &argc, char **argv) {
  std::filesystem::path parent =
      std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : ".";
  constexpr std::string_view kFlag = "--board_dir=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kFlag)) {
      parent = arg.substr(kFlag.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return parent;
}

} // namespace

int main(int argc, char **argv) {
  g_board_parent = BoardParent(argc, argv);
  auto *session = benchmark::RegisterBenchmark("session", Session);
  session->ArgName("lines")->UseRealTime()->Unit(benchmark::kMillisecond);
  for (int lines : kLineCounts) {
    session->Arg(lines);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  std::printf("board directory in %s, %zu calls a session\n",
              g_board_parent.c_str(), kCalls);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
