// Broadcasts into ConnectList, each beside a plain std::forward_list doing
// the same inserts and removals in the same run:
//
//   all_here_579  the largest all-here a 16-bit length allows, into a fresh
//                 object, which is then destroyed
//   churn_16      on a list of 16 users, the oldest leaves and comes back
//                 (a leave of the oldest entry, then an enter)
//   churn_255     the same on a list of 255 users
//
// At the end it prints the time of each framework run over its baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <forward_list>
#include <map>
#include <string>
#include <vector>

#include "framework/plugin.h"
#include "standins/tarselw/stand_in_host.h"
#include "tests/support/broadcast_builder.h"

namespace {

using namespace test_broadcast;

class BenchPlugin : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
};

std::vector<TsBroadEnter> Users(std::size_t n) {
  std::vector<TsBroadEnter> out;
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(Rec(static_cast<std::int32_t>(i),
                      static_cast<std::int32_t>(1000 + i), 2));
  }
  return out;
}

LPSLOT QuietSlot() {
  tarselw::Host &host = tarselw::Host::Instance();
  host.Reset();
  host.SetRecording(false);
  return host.OpenSlot(1);
}

std::uint16_t Send(Plugin &object, const Message &m) {
  return object.Broadcast(m.data(), static_cast<std::uint16_t>(m.size()));
}

void AllHereFramework(benchmark::State &state) {
  const Message m =
      broadcast::AllHereMessage(Users(broadcast::kMaxAllHereRecords));
  LPSLOT slot = QuietSlot();
  for (auto _ : state) {
    BenchPlugin object(slot);
    Send(object, m);
    benchmark::DoNotOptimize(object.ConnectList.Count());
  }
  state.SetItemsProcessed(state.iterations() * broadcast::kMaxAllHereRecords);
}

void AllHereForwardList(benchmark::State &state) {
  const Message m =
      broadcast::AllHereMessage(Users(broadcast::kMaxAllHereRecords));
  for (auto _ : state) {
    std::forward_list<TsBroadEnter> list;
    const std::uint8_t *at = m.data() + 3;
    for (std::size_t k = 0; k < broadcast::kMaxAllHereRecords; ++k) {
      TsBroadEnter r;
      std::memcpy(&r, at + k * sizeof r, sizeof r);
      list.push_front(r);
    }
    benchmark::DoNotOptimize(list.front().MultiID);
  }
  state.SetItemsProcessed(state.iterations() * broadcast::kMaxAllHereRecords);
}

void ChurnFramework(benchmark::State &state, std::size_t count) {
  const std::vector<TsBroadEnter> users = Users(count);
  std::vector<Message> enters, leaves;
  for (const TsBroadEnter &r : users) {
    enters.push_back(Enter(r));
    leaves.push_back(Leave(r));
  }
  LPSLOT slot = QuietSlot();
  BenchPlugin object(slot);
  Send(object, broadcast::AllHereMessage(users));
  std::size_t oldest = 0; // the all-here put user 0 at the back
  for (auto _ : state) {
    Send(object, leaves[oldest]);
    Send(object, enters[oldest]);
    oldest = (oldest + 1) % count;
  }
  if (object.ConnectList.Count() != count) {
    state.SkipWithError("the list lost its users");
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void ChurnForwardList(benchmark::State &state, std::size_t count) {
  const std::vector<TsBroadEnter> users = Users(count);
  std::forward_list<TsBroadEnter> list;
  for (const TsBroadEnter &r : users) {
    list.push_front(r);
  }
  std::size_t oldest = 0;
  for (auto _ : state) {
    const TsBroadEnter &r = users[oldest];
    for (auto before = list.before_begin(), it = list.begin(); it != list.end();
         before = it++) {
      if (it->MultiID == r.MultiID) {
        list.erase_after(before);
        break;
      }
    }
    list.push_front(r);
    oldest = (oldest + 1) % count;
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

// The console output, then each framework time over its baseline's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions, the mean stands for the benchmark.
    for (const Run &run : runs) {
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
        cpu_[run.run_name.str()] = run.GetAdjustedCPUTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char *name : {"all_here_579", "churn_16", "churn_255"}) {
      const auto ours = cpu_.find(std::string(name) + "/framework");
      const auto base = cpu_.find(std::string(name) + "/forward_list");
      if (ours != cpu_.end() && base != cpu_.end() && base->second > 0) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "ratio %-14s framework / forward_list = %.2f\n", name,
                      ours->second / base->second);
        GetOutputStream() << line;
      }
    }
  }

private:
  std::map<std::string, double> cpu_;
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) BenchPlugin(slot);
}

int main(int argc, char **argv) {
  benchmark::RegisterBenchmark("all_here_579/framework", AllHereFramework);
  benchmark::RegisterBenchmark("all_here_579/forward_list", AllHereForwardList);
  for (std::size_t users : {16, 255}) {
    const std::string name = "churn_" + std::to_string(users);
    benchmark::RegisterBenchmark((name + "/framework").c_str(), ChurnFramework,
                                 users);
    benchmark::RegisterBenchmark((name + "/forward_list").c_str(),
                                 ChurnForwardList, users);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
