// The module a check loads, with its entry points bound and an object on a
// slot.
#include "tools/validator/checked_module.h"

#include <cstring>

#include "framework/entry_points.h"

namespace validator {

CheckedModule::CheckedModule(CheckRun &run, std::uint16_t heap_size)
    : run_(run),
      module_((run.Step("loading the module"), run.Context().module_path)),
      title_(PLUG_TITLE_BUFFER_SIZE) {
  if (!module_.IsOpen()) {
    run_.Fail(module_.Error());
    return;
  }
  hosting::BoardSetup setup;
  setup.settings = {};
  setup.settings.SystemName = "Validation Board";
  setup.clock = tarselw::EncodeDate(2026, 7, 4, 12, 30, 0);
  board_.emplace(module_, setup);
  board_->OnServiceCall(
      [this](const tarselw::ServiceCall &call) { Count(call); });
  run_.Step("LIBMAIN");
  start_result_ = board_->Start(heap_size);
}

CheckedModule::~CheckedModule() {
  if (!module_.IsOpen()) {
    return;
  }
  if (board_->Started()) {
    run_.Step("WEP");
    board_->End();
  }
  board_->OnServiceCall(nullptr);
  if (unknown_slot_calls_ > 0) {
    run_.Fail(std::to_string(unknown_slot_calls_) +
              " service calls for a slot the host never opened, the first: " +
              first_unknown_slot_call_);
  }
  board_.reset();
  run_.Step("unloading the module");
}

LPSLOT CheckedModule::OpenSlot(std::uint16_t number) {
  tarselw::UserRecord caller;
  caller.First = "Vera";
  caller.Last = "Lind";
  caller.Handle = "vlind";
  caller.ID = 1000u + number;
  return board_->Open(number, caller);
}

std::uint16_t CheckedModule::Create(LPSLOT slot,
                                    std::string_view step) noexcept {
  if (!step.empty()) {
    run_.Step(step);
  }
  std::memset(title_.data(), 0, title_.size());
  return board_->PLUGTYPE(slot, title_.chars());
}

int CheckedModule::Tally(std::string_view service) const noexcept {
  const auto it = tally_.find(service);
  return it == tally_.end() ? 0 : it->second;
}

void CheckedModule::ResetTally() noexcept {
  // Counts go to zero but the keys stay, so a later count allocates
  // nothing: the lifecycle checks measure the heap around them.
  for (auto &entry : tally_) {
    entry.second = 0;
  }
  // The count of calls for unknown slots is left alone, so the destructor still reports those made
  // before a reset.
  total_calls_ = 0;
}

void CheckedModule::Count(const tarselw::ServiceCall &call) {
  // The watcher runs before the tally is updated, and it stays set through WEP unless cleared, so
  // whatever it refers to must live that long.
  if (watcher_) {
    watcher_(call);
  }
  ++total_calls_;
  const auto it = tally_.find(call.service);
  if (it != tally_.end()) {
    ++it->second;
  } else {
    tally_.emplace(call.service, 1);
  }
  // The counter rises only for unknown slots, and only the call that finds it at 0 has its text
  // kept: after three such calls the count is 3 and the text is the first one's.
  if (call.slot == tarselw::ServiceCall::kUnknownSlot &&
      unknown_slot_calls_++ == 0) {
    first_unknown_slot_call_ = call.Text();
  }
}

} // namespace validator
