// Loading the module: does it bind, start and end, and how long does the
// first object take (reported, never judged).
#include <chrono>
#include <string>

#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"
#include "tools/validator/limits.h"

namespace validator {

void CheckLoads(CheckRun &run) {
  // Loaded, started and ended twice: with no heap size, then with one.
  // LIBMAIN and WEP answer 0 when the module refuses to start or to end.
  for (const std::uint16_t heap_size : {0, 4096}) {
    CheckedModule module(run, heap_size);
    if (!module.IsOpen()) {
      return;
    }
    const std::string with =
        heap_size == 0 ? ""
                       : " with a heap size of " + std::to_string(heap_size);
    run.Expect(module.StartResult() != 0, "LIBMAIN" + with + " answered 0");
    run.Step("WEP");
    run.Expect(module.Board().End() != 0, "WEP answered 0");
    run.Expect(module.TotalCalls() == 0,
               "starting and ending the module called " +
                   std::to_string(module.TotalCalls()) +
                   " host services; a module has no slot to call them for");
  }
}

void CheckLoadTime(CheckRun &run) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::duration_cast;
  using std::chrono::microseconds;

  const auto start = Clock::now();
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  const auto loaded = Clock::now();
  LPSLOT slot = module.OpenSlot(1);
  module.Create(slot);
  run.Step("PLUGDESTROY");
  module.Board().PLUGDESTROY(slot);
  const auto done = Clock::now();

  const auto load_us = duration_cast<microseconds>(loaded - start).count();
  const auto object_us = duration_cast<microseconds>(done - loaded).count();
  const std::string took = "loading took " + std::to_string(load_us) +
                           " us, PLUGTYPE and PLUGDESTROY " +
                           std::to_string(object_us) + " us";
  run.Note(took);
  if (done - start >= kUnreasonableLoadTime) {
    run.Note("more than " + std::to_string(kUnreasonableLoadTime.count()) +
             " s in all: far beyond what loading takes, unless the machine "
             "is very busy");
  }
}

} // namespace validator
