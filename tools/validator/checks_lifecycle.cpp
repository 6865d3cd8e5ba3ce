// Objects made and destroyed many times over: the heap must end where it
// began, also when the objects held announced users.
#include <memory>
#include <string>
#include <vector>

#include "tools/validator/broadcast_bytes.h"
#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"
#include "tools/validator/guarded_buffer.h"
#include "tools/validator/heap_in_use.h"
#include "tools/validator/limits.h"

namespace validator {
namespace {

constexpr int kCycles = kLifecycleCycles;
constexpr int kWarmUp = 50;
// Allocators keep a little slack of their own; a leak of even one small
// block per object is many times this over a thousand objects.
constexpr long kToleranceBytes = 16 * 1024;

// A message copied once, before anything is measured.
struct Prepared {
  explicit Prepared(const std::vector<std::uint8_t> &bytes)
      : buffer(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), buffer.data());
  }
  GuardedBuffer buffer;
};

void RunCycles(CheckRun &run, bool with_users) {
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  const hosting::StandInBoard &e = module.Board();
  module.Board().Host().SetRecording(false);
  LPSLOT slot = module.OpenSlot(1);

  std::vector<TsBroadEnter> users;
  for (int i = 0; i < 6; ++i) {
    users.push_back(Announcement(100 + i, 2000 + i,
                                 static_cast<std::uint8_t>(2 + i), "guest"));
  }
  std::vector<std::unique_ptr<Prepared>> messages;
  if (with_users) {
    messages.push_back(std::make_unique<Prepared>(AllHereMessage(users)));
    messages.push_back(std::make_unique<Prepared>(
        EnterMessage(Announcement(200, 3000, 9, "latecomer"))));
    messages.push_back(std::make_unique<Prepared>(LeaveMessage(102)));
  }

  // The cycles' step names PLUGTYPE; a step per object would be noise.
  auto cycle = [&] {
    module.Create(slot, "");
    for (const auto &message : messages) {
      e.PLUGBROADCAST(slot, message->buffer.data(),
                      static_cast<std::uint16_t>(message->buffer.size()));
    }
    e.PLUGDESTROY(slot);
  };
  const std::string what = std::string(" of PLUGTYPE") +
                           (with_users ? ", broadcasts" : "") +
                           " and PLUGDESTROY";
  run.Step(std::to_string(kWarmUp) + " warm-up cycles" + what);
  for (int i = 0; i < kWarmUp; ++i) {
    cycle();
  }
  run.Step(std::to_string(kCycles) + " cycles" + what);
  module.ResetTally();
  const long before = static_cast<long>(HeapInUse());
  for (int i = 0; i < kCycles; ++i) {
    cycle();
  }
  const long growth = static_cast<long>(HeapInUse()) - before;

  const std::string measured = "the heap in use grew by " +
                               std::to_string(growth) + " bytes over " +
                               std::to_string(kCycles) + " objects";
  run.Note(measured + "; " + std::to_string(module.TotalCalls() / kCycles) +
           " service calls each");
  run.Expect(growth <= kToleranceBytes,
             measured + " (about " + std::to_string(growth / kCycles) +
                 " bytes per object; " + std::to_string(kToleranceBytes) +
                 " allowed in all)");
  run.Expect(module.Tally("TsSetPointer") >= kCycles,
             "not every PLUGTYPE registered its object");
}

} // namespace

void CheckLifecycle(CheckRun &run) { RunCycles(run, false); }

void CheckLifecycleWithUsers(CheckRun &run) { RunCycles(run, true); }

} // namespace validator
