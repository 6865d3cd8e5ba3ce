// The in-process host: slots, board, clock and the record of service calls.
#include "standins/tarselw/stand_in_host.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <stdexcept>

#include "standins/tarselw/slot_state.h"

namespace tarselw {
namespace {

// Handles are ordered by address; std::less orders any pointers.
struct {
  // The two mixed overloads let a search take a bare handle as its key: lower_bound calls with the
  // element first, upper_bound with the key first. Each overload compares the address of the
  // embedded handle, so they agree on one order.
  bool operator()(const Host::SlotState *a, LPSLOT b) const noexcept {
    return std::less<const TsSlotHandle *>()(&a->handle, b);
  }
  bool operator()(LPSLOT a, const Host::SlotState *b) const noexcept {
    return std::less<const TsSlotHandle *>()(a, &b->handle);
  }
  // For CloseSlot, whose search key is a state and not a handle.
  bool operator()(const Host::SlotState *a,
                  const Host::SlotState *b) const noexcept {
    return std::less<const TsSlotHandle *>()(&a->handle, &b->handle);
  }
} constexpr HandleBefore;

} // namespace

Host &Host::Instance() noexcept {
  static Host host;
  return host;
}

void Host::Reset() {
  // The index holds bare pointers into slots_, so it is emptied before the states are destroyed.
  // Handles, User references and LastDialog pointers obtained earlier are invalid from here on.
  by_handle_.clear();
  slots_.clear();
  board_ = BoardSettings{};
  fixed_clock_ = false;
  clock_ = 0;
  recording_ = true;
  calls_.clear();
  exec_handler_ = nullptr;
  call_handler_ = nullptr;
}

// Each state has its own heap block, so its handle keeps its address when slots_ grows. The number
// is not checked for duplicates: two slots may share one and still have different handles.
LPSLOT Host::OpenSlot(std::uint16_t number) {
  auto state = std::make_unique<SlotState>();
  state->handle.number = number;
  LPSLOT slot = &state->handle;
  slots_.push_back(std::move(state));
  try {
    // Inserting at the upper bound keeps the index sorted, which the binary search in Find depends
    // on.
    by_handle_.insert(std::upper_bound(by_handle_.begin(), by_handle_.end(),
                                       slot, HandleBefore),
                      slots_.back().get());
  } catch (...) {
    // Both lists must hold the same slots, so a failed insert into the index takes the new state
    // out again.
    slots_.pop_back();
    throw;
  }
  return slot;
}

void Host::CloseSlot(LPSLOT slot) {
  if (SlotState *state = Find(slot)) {
    // The index entry goes while its state still exists, because the search reads handle addresses
    // through the state pointers.
    by_handle_.erase(std::lower_bound(by_handle_.begin(), by_handle_.end(),
                                      state, HandleBefore));
  }
  std::erase_if(slots_, [slot](const auto &s) { return &s->handle == slot; });
}

std::vector<LPSLOT> Host::Slots() const {
  std::vector<LPSLOT> out;
  for (const auto &s : slots_) {
    out.push_back(&s->handle);
  }
  return out;
}

// The search yields the first handle not below `slot`, which may belong to another slot, hence the
// equality test. With handles at 0x10 and 0x30, a lookup of 0x20 lands on 0x30 and returns null.
// `slot` itself is compared but never read through.
Host::SlotState *Host::Find(LPSLOT slot) const noexcept {
  const auto found = std::lower_bound(by_handle_.begin(), by_handle_.end(),
                                      slot, HandleBefore);
  return found != by_handle_.end() && &(*found)->handle == slot ? *found
                                                                : nullptr;
}

// Throws where the other queries answer with a default, since a reference has no empty value to
// return.
UserRecord &Host::User(LPSLOT slot) {
  SlotState *state = Find(slot);
  if (state == nullptr) {
    throw std::invalid_argument("tarselw::Host::User: slot is not open");
  }
  return state->user;
}

void *Host::StoredPointer(LPSLOT slot) const noexcept {
  const SlotState *state = Find(slot);
  return state ? state->pointer : nullptr;
}

std::string Host::Caption(LPSLOT slot) const {
  const SlotState *state = Find(slot);
  return state ? state->caption : std::string();
}

int Host::LanguageLibraryFrees(LPSLOT slot) const noexcept {
  const SlotState *state = Find(slot);
  return state ? state->language_frees : 0;
}

// The pointer leads into the slot state: the next Show replaces the dialog behind it, and closing
// the slot destroys it.
const Dialog *Host::LastDialog(LPSLOT slot) const noexcept {
  const SlotState *state = Find(slot);
  return state && state->shown ? &*state->shown : nullptr;
}

void Host::SetClock(std::uint32_t value) noexcept {
  fixed_clock_ = true;
  clock_ = value;
}

void Host::UseRealClock() noexcept { fixed_clock_ = false; }

std::uint32_t Host::Now() const noexcept {
  if (fixed_clock_) {
    return clock_;
  }
  // Board time is the machine's local time.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so July 1996 arrives as 96 and 6.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour, local.tm_min, local.tm_sec);
}

void Host::OnExecDialog(std::function<void(LPSLOT, const Dialog &)> handler) {
  exec_handler_ = std::move(handler);
}

void Host::OnServiceCall(std::function<void(const ServiceCall &)> handler) {
  call_handler_ = std::move(handler);
}

void Host::Record(ServiceCall call) {
  // The handler runs before the call is moved into the list, which would leave it a gutted record.
  // It also runs while recording is off.
  if (call_handler_) {
    call_handler_(call);
  }
  if (recording_) {
    calls_.push_back(std::move(call));
  }
}

void Host::Show(LPSLOT slot, SlotState &state) {
  if (!state.building) {
    return;
  }
  state.shown = std::move(state.building);
  // Moving out of an optional leaves it engaged, so without this the next Show would take the
  // emptied dialog for a finished one.
  state.building.reset();
  if (exec_handler_) {
    exec_handler_(slot, *state.shown);
  }
}

std::string ServiceCall::Text() const {
  std::string text = service + "(";
  bool first = true;
  // A call without a slot prints no number, and its first argument then gets no comma:
  // "(limit=20)" against "(#1, limit=20)".
  if (slot != kNoSlot) {
    text += slot == kUnknownSlot ? "#?" : "#" + std::to_string(slot);
    first = false;
  }
  for (const auto &arg : args) {
    text += first ? "" : ", ";
    text += arg;
    first = false;
  }
  text += ")";
  if (!result.empty()) {
    text += " -> " + result;
  }
  return text;
}

} // namespace tarselw
