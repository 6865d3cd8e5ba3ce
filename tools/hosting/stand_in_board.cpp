// The stand-in host set up as a board, the bracket around a module's work,
// and the order of a call.
#include "tools/hosting/stand_in_board.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/broadcast_builder.h"

namespace hosting {
namespace {

// The record, title and message pointers stay at their empty defaults; the caller fills in the one
// its kind of step carries.
BoardStep StepOf(BoardStep::Kind kind, LPSLOT slot, std::uint16_t line) {
  BoardStep step;
  step.kind = kind;
  step.slot = slot;
  step.line = line;
  return step;
}

} // namespace

StandInBoard::StandInBoard(const PluginModule &module, const BoardSetup &setup)
    : entry_(module.Entry()), host_(tarselw::Host::Instance()) {
  // Comes before the recording, settings and clock are set, so that it clears what was there
  // before and not them.
  host_.Reset();
  host_.SetRecording(setup.record_calls);
  host_.Board() = setup.settings;
  if (setup.clock) {
    host_.SetClock(*setup.clock);
  }
}

StandInBoard::~StandInBoard() {
  // This End still runs the AroundSteps hook, so whatever that hook refers to must outlive the
  // board.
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

void StandInBoard::AroundSteps(
    std::function<unsigned(const BoardStep &, const TakeStep &take)> hook) {
  around_ = std::move(hook);
}

int StandInBoard::Start(std::uint16_t heap_size) {
  char command_line[] = "";
  // Set before the call and whatever LIBMAIN answers, so the destructor still reaches WEP when the
  // module reports failure.
  started_ = true;
  return entry_.LIBMAIN(nullptr, 0, heap_size, command_line);
}

int StandInBoard::End() {
  // HangUp takes the front caller off the list, which is what ends the loop. With A, B and C on,
  // A's leave goes to B and C, B's goes to C, and C's to nobody.
  while (!on_.empty()) {
    HangUp(on_.front().slot);
  }
  started_ = false;
  return entry_.WEP(0);
}

// With a hook set, its return value is the step's result, and the call is made only if the hook
// invokes `take`.
unsigned StandInBoard::Take(const BoardStep &step, const TakeStep &take) {
  return around_ ? around_(step, take) : take();
}

// The message goes in a heap buffer of exactly its length, as a host would
// pass it.
void StandInBoard::Send(const OnLine &to,
                        std::span<const std::uint8_t> message) {
  std::vector<std::uint8_t> buffer(message.begin(), message.end());
  const auto length = static_cast<std::uint16_t>(buffer.size());
  BoardStep step = StepOf(BoardStep::Kind::kBroadcast, to.slot, Line(to.slot));
  // The step views the original message and not the buffer, so nothing the module writes into its
  // copy shows up in the hook or in the next recipient's message.
  step.message = message;
  Take(step,
       [&] { return entry_.PLUGBROADCAST(to.slot, buffer.data(), length); });
}

Arrival StandInBoard::Arrive(std::uint16_t line,
                             const tarselw::UserRecord &caller) {
  Arrival arrival;
  arrival.slot = Open(line, caller);
  arrival.multi_id = next_multi_id_++;
  // The message's UserID is signed.
  const OnLine arrived{
      arrival.slot, broadcast::MakeRecord(arrival.multi_id,
                                          static_cast<std::int32_t>(caller.ID),
                                          line, caller.First, caller.Middle,
                                          caller.Last, caller.Handle)};
  BoardStep step = StepOf(BoardStep::Kind::kOpened, arrival.slot, line);
  // Points at a local of this call, so a hook must copy the record to keep it.
  step.record = &arrived.record;
  Take(step, [] { return 0u; });

  // Zeroed, so the title reads as an empty string if PLUGTYPE writes nothing.
  char title[PLUG_TITLE_BUFFER_SIZE] = {};
  step = StepOf(BoardStep::Kind::kType, arrival.slot, line);
  step.title = title;
  arrival.type = static_cast<std::uint16_t>(
      Take(step, [&] { return entry_.PLUGTYPE(arrival.slot, title); }));

  const std::vector<std::uint8_t> enter =
      broadcast::EnterMessage(arrived.record);
  std::vector<TsBroadEnter> here;
  // The newcomer is not in the list yet, so it gets no enter of its own and is missing from its
  // own all-here.
  for (const OnLine &other : on_) {
    Send(other, enter);
    here.push_back(other.record);
  }
  // A host with more callers than one message holds sends several; with
  // nobody on, one of none.
  std::size_t sent = 0;
  // The body runs once even for an empty list, which gives the message of no records. One caller
  // more than the maximum gives a full message, then one of a single record.
  do {
    const std::size_t n =
        std::min(here.size() - sent, broadcast::kMaxAllHereRecords);
    Send(arrived, broadcast::AllHereMessage(std::span(here).subspan(sent, n)));
    sent += n;
  } while (sent < here.size());
  on_.push_back(arrived);
  return arrival;
}

void StandInBoard::HangUp(LPSLOT slot) {
  const auto it = std::find_if(on_.begin(), on_.end(), [slot](const OnLine &o) {
    return o.slot == slot;
  });
  // A slot that was only opened, or has already hung up, is left as it is: no leave, no
  // PLUGDESTROY, no Close.
  if (it == on_.end()) {
    return;
  }
  // A copy, because the erase below invalidates the iterator and the leave message still needs the
  // record.
  const OnLine leaving = *it;
  // Off the list before the leave goes out, so the leaving caller is not told of its own
  // departure.
  on_.erase(it);
  const std::uint16_t line = Line(slot);
  const std::vector<std::uint8_t> leave =
      broadcast::LeaveMessage(leaving.record);
  for (const OnLine &other : on_) {
    Send(other, leave);
  }
  Take(StepOf(BoardStep::Kind::kDestroy, slot, line), [&] {
    entry_.PLUGDESTROY(slot);
    return 0u;
  });
  // The object is gone but the slot is still open, so this is a hook's last chance to read its
  // caption or caller.
  Take(StepOf(BoardStep::Kind::kClosing, slot, line), [] { return 0u; });
  Close(slot);
}

LPSLOT StandInBoard::SlotOn(std::uint16_t line) const noexcept {
  for (const OnLine &on : on_) {
    if (Line(on.slot) == line) {
      return on.slot;
    }
  }
  return nullptr;
}

std::vector<LPSLOT> StandInBoard::On() const {
  std::vector<LPSLOT> slots;
  for (const OnLine &on : on_) {
    slots.push_back(on.slot);
  }
  return slots;
}

LPSLOT StandInBoard::Open(std::uint16_t line,
                          const tarselw::UserRecord &caller) {
  LPSLOT slot = host_.OpenSlot(line);
  host_.User(slot) = caller;
  lines_[slot] = line;
  return slot;
}

void StandInBoard::Close(LPSLOT slot) {
  // Finds nothing after HangUp, which has already removed the caller; it matters when an arrived
  // slot is closed directly.
  std::erase_if(on_, [slot](const OnLine &o) { return o.slot == slot; });
  host_.CloseSlot(slot);
  lines_.erase(slot);
}

std::uint16_t StandInBoard::Line(LPSLOT slot) const noexcept {
  const auto found = lines_.find(slot);
  return found == lines_.end() ? 0 : found->second;
}

// Changes made through this reference do not reach the record built at arrival, so later all-here
// and leave messages still carry the caller's details from then.
tarselw::UserRecord &StandInBoard::Caller(LPSLOT slot) {
  return host_.User(slot);
}

std::string StandInBoard::Caption(LPSLOT slot) const {
  return host_.Caption(slot);
}

} // namespace hosting
