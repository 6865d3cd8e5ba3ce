// The module a check loads, with its entry points bound and an object on a
// slot.
#include "tools/validator/module_under_test.h"

#include <cstring>

#include "framework/entry_points.h"

namespace validator {

// The comma expression records the step before the library is opened, so a crash while it loads is
// put down to loading.
ModuleUnderTest::ModuleUnderTest(CheckRun &run, std::uint16_t heap_size)
    : run_(run),
      module_((run.Step("loading the module"), run.Context().module_path)),
      title_(PLUG_TITLE_BUFFER_SIZE) {
  // Nothing was set up, so the destructor leaves early on the same test.
  if (!module_.IsOpen()) {
    run_.Fail(module_.Error());
    return;
  }
  tarselw::Host &host = Host();
  host.Reset();
  host.Board().SystemName = "Validation Board";
  host.SetClock(tarselw::EncodeDate(2026, 7, 4, 12, 30, 0));
  // Set before LIBMAIN, so that calls made from there are counted too. The callback holds `this`
  // and must be removed before the object goes.
  host.OnServiceCall([this](const tarselw::ServiceCall &call) { Count(call); });
  char cmdline[] = "";
  run_.Step("LIBMAIN");
  start_result_ = Entry().LIBMAIN(nullptr, 0, heap_size, cmdline);
}

ModuleUnderTest::~ModuleUnderTest() {
  if (!module_.IsOpen()) {
    return;
  }
  run_.Step("WEP");
  Entry().WEP(0);
  // Only after WEP, whose service calls still count.
  Host().OnServiceCall(nullptr);
  if (unknown_slot_calls_ > 0) {
    run_.Fail(std::to_string(unknown_slot_calls_) +
              " service calls for a slot the host never opened, the first: " +
              first_unknown_slot_call_);
  }
  run_.Step("unloading the module");
}

LPSLOT ModuleUnderTest::OpenSlot(std::uint16_t number) {
  tarselw::Host &host = Host();
  LPSLOT slot = host.OpenSlot(number);
  tarselw::UserRecord &user = host.User(slot);
  user.First = "Vera";
  user.Last = "Lind";
  user.Handle = "vlind";
  // Slot 3 gets ID 1003, so users on different slots can be told apart.
  user.ID = 1000u + number;
  return slot;
}

std::uint16_t ModuleUnderTest::Create(LPSLOT slot,
                                      std::string_view step) noexcept {
  // An empty step leaves the last recorded one standing.
  if (!step.empty()) {
    run_.Step(step);
  }
  // Clears the title of an earlier call, which could otherwise pass for this one's answer.
  std::memset(title_.data(), 0, title_.size());
  return Entry().PLUGTYPE(slot, title_.chars());
}

int ModuleUnderTest::Tally(std::string_view service) const noexcept {
  const auto it = tally_.find(service);
  return it == tally_.end() ? 0 : it->second;
}

void ModuleUnderTest::ResetTally() noexcept {
  // Counts go to zero but the keys stay, so a later count allocates
  // nothing: the lifecycle checks measure the heap around them.
  for (auto &entry : tally_) {
    entry.second = 0;
  }
  total_calls_ = 0;
}

void ModuleUnderTest::Count(const tarselw::ServiceCall &call) {
  ++total_calls_;
  const auto it = tally_.find(call.service);
  if (it != tally_.end()) {
    ++it->second;
  } else {
    tally_.emplace(call.service, 1);
  }
  if (call.slot == tarselw::ServiceCall::kUnknownSlot &&
      unknown_slot_calls_++ == 0) {
    first_unknown_slot_call_ = call.Text();
  }
}

} // namespace validator
