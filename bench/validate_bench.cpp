// "ventrik-host validate" on our module as a user runs it, a whole run per
// iteration, at each level, with the instrumented copy beside the module
// as the build leaves it.
//
//   validate/level:N  the run at level N
//
// At the end it prints each run's time over its goal: level 2 within
// 150 ms, level 3 within 1 s.  Scratch goes to the directory TMPDIR names,
// as the validator's always does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

extern char **environ;

namespace {

const std::string kProgram = VENTRIK_BUILD_DIR "/ventrik-host";
const std::string kModule = VENTRIK_BUILD_DIR "/Ventrik.so";
const std::map<int, double> kGoalMs = {{2, 150}, {3, 1000}};

// One validator run; false when it did not pass.
bool Run(int level) {
  std::vector<std::string> args = {
      kProgram, "validate", "--level", std::to_string(level), "--seed", "1"};
  args.push_back(kModule);
  std::vector<char *> argv;
  for (std::string &arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, kProgram.c_str(), &actions, nullptr,
                                  argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return error == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// User and system time of the finished children, in milliseconds.
double ChildrenCpuMs() {
  struct rusage usage {};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval &t) {
    return static_cast<double>(t.tv_sec) * 1e3 +
           static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Real time per run, and the CPU time of the run's processes ("cpu_ms"),
// which a busy machine changes less.
void Validate(benchmark::State &state) {
  const int level = static_cast<int>(state.range(0));
  const double cpu_before = ChildrenCpuMs();
  for (auto _ : state) {
    if (!Run(level)) {
      state.SkipWithError("the validator did not pass the module");
      break;
    }
  }
  state.counters["cpu_ms"] = benchmark::Counter(
      ChildrenCpuMs() - cpu_before, benchmark::Counter::kAvgIterations);
}

// The console output, then each level's time over its goal.
class GoalReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (!run.error_occurred &&
          (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")) {
        ms_[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto &[name, ms] : ms_) {
      const auto level = name.find("level:");
      if (level == std::string::npos) {
        continue;
      }
      const auto goal = kGoalMs.find(name[level + 6] - '0');
      if (goal != kGoalMs.end()) {
        char text[160];
        std::snprintf(text, sizeof text, "ratio %s / goal of %.0f ms = %.2f\n",
                      name.c_str(), goal->second, ms / goal->second);
        GetOutputStream() << std::string(text);
      }
    }
  }

private:
  std::map<std::string, double> ms_;
};

} // namespace

int main(int argc, char **argv) {
  benchmark::RegisterBenchmark("validate", Validate)
      ->ArgName("level")
      ->Arg(1)
      ->Arg(2)
      ->Arg(3)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
