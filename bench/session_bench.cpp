// Sessions the way the host program plays them, against the built module:
// a fixed number of lines stays busy, and each new call waits for the
// oldest caller on to hang up.  Every call sends an enter to the objects
// of the other busy lines and an all-here to the new one, every hang-up a
// leave to the others, and the callers still on at the end hang up oldest
// first.
//
//   session/lines:K         one session of kCalls calls with K lines busy,
//                           read from its script's text and played, as the
//                           host program plays a script
//   session_events/lines:K  the same session's events played, already read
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
#include <sstream>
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

// The script of `calls` calls on `lines` lines: the first fill the lines in
// order, each later one takes the line of the caller who has been on
// longest, who hangs up just before.
std::string BusyLines(std::size_t lines, std::size_t calls) {
  std::string script;
  for (std::size_t n = 0; n < calls; ++n) {
    const std::string line = std::to_string(n % lines + 1);
    const std::string number = std::to_string(n + 1);
    if (n >= lines) {
      script += "hangup " + line + "\n";
    }
    script += "call " + line + " --id " + number + " --first Caller --last " +
              number + " --handle c" + number + "\n";
  }
  return script;
}

std::vector<hosting::SessionEvent> Read(const std::string &script) {
  std::istringstream in(script);
  auto events = hosting::ParseScript(in, "bench");
  return events ? std::move(*events) : std::vector<hosting::SessionEvent>{};
}

void Session(benchmark::State &state, bool read) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  const std::string script = BusyLines(lines, kCalls);
  const std::vector<hosting::SessionEvent> events = Read(script);
  if (const auto order = hosting::CheckEvents(events);
      !order || events.size() == 0) {
    state.SkipWithError(order ? "the script reads as no events"
                              : order.error().c_str());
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
    hosting::RunSession(module, read ? Read(script) : events, options, discard);
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kCalls));
}

// The console output, then at each line count the calls per second of a
// script read and played over those of its events played, and each line
// count's calls per second over the rate at kReferenceLines.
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
    // What reading the script costs beside playing it.
    for (int lines : kLineCounts) {
      const auto read = rate_.find(Name(lines));
      const auto played = rate_.find(Name(lines, "session_events"));
      if (read != rate_.end() && played != rate_.end() && played->second > 0) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "ratio calls/s read and played / played at %3d lines "
                      "= %.2f\n",
                      lines, read->second / played->second);
        GetOutputStream() << text;
      }
    }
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
  static std::string Name(int lines, const std::string &name = "session") {
    return name + "/lines:" + std::to_string(lines) + "/real_time";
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
  for (const bool read : {true, false}) {
    auto *session = benchmark::RegisterBenchmark(
        read ? "session" : "session_events",
        [read](benchmark::State &state) { Session(state, read); });
    session->ArgName("lines")->UseRealTime()->Unit(benchmark::kMillisecond);
    for (int lines : kLineCounts) {
      session->Arg(lines);
    }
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
