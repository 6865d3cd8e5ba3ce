// The stand-in host set up as a board, and the bracket around a module's
// work.
#include "tools/hosting/stand_in_board.h"

#include <utility>

namespace hosting {

StandInBoard::StandInBoard(const PluginModule &module, const BoardSetup &setup)
    : entry_(module.Entry()), host_(tarselw::Host::Instance()) {
  // The reset comes before the settings so that it cannot undo them.
  host_.Reset();
  host_.SetRecording(setup.record_calls);
  host_.Board() = setup.settings;
  if (setup.clock) {
    host_.SetClock(*setup.clock);
  }
}

StandInBoard::~StandInBoard() {
  // WEP runs before the reset, so the module ends while the host is still set up for it.
  if (started_) {
    End();
  }
  host_.Reset();
}

void StandInBoard::OnServiceCall(
    std::function<void(const tarselw::ServiceCall &)> hook) {
  host_.OnServiceCall(std::move(hook));
}

void StandInBoard::OnWindow(
    std::function<void(LPSLOT, const tarselw::Dialog &)> hook) {
  host_.OnExecDialog(std::move(hook));
}

int StandInBoard::Start(std::uint16_t heap_size) {
  // A local array, gone when Start returns, so the pointer is good only during LIBMAIN.
  char command_line[] = "";
  // Set before the call and whatever LIBMAIN answers, so the destructor also ends a module that
  // reported failure.
  started_ = true;
  return entry_.LIBMAIN(nullptr, 0, heap_size, command_line);
}

int StandInBoard::End() {
  // Cleared first, so the destructor does not call WEP a second time.
  started_ = false;
  return entry_.WEP(0);
}

LPSLOT StandInBoard::Open(std::uint16_t line,
                          const tarselw::UserRecord &caller) {
  LPSLOT slot = host_.OpenSlot(line);
  // The caller is in place before any entry point can be given the slot.
  host_.User(slot) = caller;
  lines_[slot] = line;
  return slot;
}

void StandInBoard::Close(LPSLOT slot) {
  host_.CloseSlot(slot);
  // From here on Line answers 0 for this handle.
  lines_.erase(slot);
}

std::uint16_t StandInBoard::Line(LPSLOT slot) const noexcept {
  const auto found = lines_.find(slot);
  return found == lines_.end() ? 0 : found->second;
}

tarselw::UserRecord &StandInBoard::Caller(LPSLOT slot) {
  return host_.User(slot);
}

std::string StandInBoard::Caption(LPSLOT slot) const {
  return host_.Caption(slot);
}

} // namespace hosting
