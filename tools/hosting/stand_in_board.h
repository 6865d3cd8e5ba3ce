// A module on the stand-in board: what every host program, the validator
// and the tests drive a module through, and the only way they call its
// entry points.
//
// The board owns the process's stand-in host while it lives: it resets the
// host, sets the board's settings and its clock, hands every service call
// and every window the module shows to the hooks it is given, opens slots
// with a caller on each, and brackets the module's work with LIBMAIN
// (Start) and WEP (End, or the destructor when the module was started).
//
// It also owns the host's order of a call, which every tool follows:
//
//   Start             LIBMAIN, once
//   Arrive(line, ..)  the slot opens with the caller on it, PLUGTYPE makes
//                     its object, every other caller on is told of the
//                     arrival (an enter) and the new object of who is on
//                     (an all-here, in order of arrival)
//   PLUGPROCESS ...   the call, then any request of the slot's object
//   HangUp(slot)      the others are told of the leave, PLUGDESTROY, the
//                     slot closes
//   End               whoever is still on hangs up, in order of arrival;
//                     WEP
//
// Every entry point but LIBMAIN and WEP has a member of its own name that
// calls it with the entry point's own parameters, for the requests of a
// call and for checks that take a slot through other orders on purpose
// (Open, PLUGTYPE, PLUGDESTROY and Close, without the announcements):
//
//   hosting::StandInBoard board(module);          // the demo board
//   board.Start();                                // LIBMAIN
//   LPSLOT slot = board.Arrive(1, hosting::DemoCaller()).slot;
//   board.PLUGPROCESS(slot);
//   std::string said = board.Caption(slot);        // as the module left it
//   board.HangUp(slot);
//   board.End();                                  // or when `board` goes
//
// One board at a time: the host is the process's one stand-in host.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/broadcast_message.h"
#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/demo_board.h"
#include "tools/hosting/plugin_module.h"

namespace hosting {

// What the board is before the module starts.
struct BoardSetup {
  tarselw::BoardSettings settings = DemoBoard();
  std::optional<std::uint32_t> clock; // the real time when empty
  // Keep every service call in Host().Calls(); a busy board leaves it off.
  bool record_calls = true;
};

// A step the board takes on its own while a caller arrives or hangs up.
struct BoardStep {
  enum class Kind {
    kOpened,    // the slot is open with the caller on it; no call
    kType,      // PLUGTYPE(slot, title)
    kBroadcast, // PLUGBROADCAST(slot, message) of an enter, all-here, leave
    kDestroy,   // PLUGDESTROY(slot)
    kClosing,   // the slot is about to close; no call
  };
  Kind kind = Kind::kOpened;
  LPSLOT slot = nullptr;                 // the slot the step is for
  std::uint16_t line = 0;                // the line of `slot`
  const TsBroadEnter *record = nullptr;  // kOpened: the caller's record
  const char *title = nullptr;           // kType: filled once it returns
  std::span<const std::uint8_t> message; // kBroadcast
};

// Makes a step's call (nothing for kOpened and kClosing) and answers its
// result, 0 where it has none.  It refers to the board's own call and is
// valid while the hook runs: a full board takes hundreds of steps a call,
// and a copy of each would cost more than the step.
class TakeStep {
public:
  template <class Call>
  requires(!std::is_same_v<std::remove_cvref_t<Call>, TakeStep>)
      TakeStep(Call &&call)
  noexcept
      : call_(&call), take_([](const void *call) {
          return static_cast<unsigned>(
              (*static_cast<std::remove_reference_t<Call> *>(
                  const_cast<void *>(call)))());
        }) {}
  unsigned operator()() const { return take_(call_); }

private:
  const void *call_;
  unsigned (*take_)(const void *);
};

// What PLUGTYPE made of an arrival.
struct Arrival {
  LPSLOT slot = nullptr;
  std::uint16_t type = 0; // what PLUGTYPE answered
  std::int32_t multi_id = 0;
};

class StandInBoard {
public:
  // Resets the stand-in host and sets it up as `setup` says.  `module`
  // must be open and outlive the board.
  explicit StandInBoard(const PluginModule &module,
                        const BoardSetup &setup = {});
  // WEP if the module was started and not ended, then the host is reset.
  ~StandInBoard();
  StandInBoard(const StandInBoard &) = delete;
  StandInBoard &operator=(const StandInBoard &) = delete;

  // Called with every service call as the module makes it (a trace, a
  // tally); null stops it.
  void OnServiceCall(std::function<void(const tarselw::ServiceCall &)> hook);
  // Called from TsExecDialog with each window the module shows, once it is
  // stored; it returns when the caller has closed the window.  Null stops
  // it.
  void OnWindow(std::function<void(LPSLOT, const tarselw::Dialog &)> hook);

  // Called around each step Arrive, HangUp and End take on their own:
  // the hook calls `take` (once) to take it, and may say what happens
  // around it.  Null takes the steps plainly.
  void AroundSteps(
      std::function<unsigned(const BoardStep &, const TakeStep &take)> hook);

  // LIBMAIN with an empty command line; answers what it answered.
  int Start(std::uint16_t heap_size = 0);
  // Whoever is on hangs up (HangUp, in order of arrival), then WEP;
  // answers what WEP answered.
  int End();
  // Between Start and End.
  bool Started() const noexcept { return started_; }

  // A caller arrives on `line`, in the order above.  The caller gets the
  // next MultiID.
  Arrival Arrive(std::uint16_t line, const tarselw::UserRecord &caller);
  // The caller on `slot` (which arrived) hangs up, in the order above.
  void HangUp(LPSLOT slot);
  // The slot of the caller who arrived on `line` and is still on, or null.
  LPSLOT SlotOn(std::uint16_t line) const noexcept;
  // The slots of the callers on, in order of arrival.
  std::vector<LPSLOT> On() const;

  // Opens the host's slot `line` with `caller` on it, unannounced; the
  // handle stays valid until Close (which also takes the slot off the
  // callers on, untold).  Arrive's first step.
  LPSLOT Open(std::uint16_t line, const tarselw::UserRecord &caller);
  void Close(LPSLOT slot);
  // The line `slot` was opened with; 0 for a handle the board did not open.
  std::uint16_t Line(LPSLOT slot) const noexcept;
  // The caller on an open slot.
  tarselw::UserRecord &Caller(LPSLOT slot);
  // The slot's caption as the module left it.
  std::string Caption(LPSLOT slot) const;

  // The board's settings, and its clock.
  tarselw::BoardSettings &Settings() noexcept { return host_.Board(); }
  void SetClock(std::uint32_t now) { host_.SetClock(now); }

  // Every entry point, called as the host calls it: board.PLUGPROCESS(slot).
  // LIBMAIN and WEP are Start's and End's.
#define VENTRIK_BOARD_ENTRY(ordinal, name, result, parameters, neutral)        \
  template <class... Arguments> result name(Arguments... arguments) const {    \
    static_assert(kCalledByItsName<ordinal, Arguments...>,                     \
                  "the module starts with Start and ends with End");           \
    return entry_.name(arguments...);                                          \
  }
  PLUG_ENTRY_POINT_LIST(VENTRIK_BOARD_ENTRY)
#undef VENTRIK_BOARD_ENTRY

  // The host behind the board, for what the board does not say itself.
  tarselw::Host &Host() const noexcept { return host_; }

private:
  // WEP and LIBMAIN (ordinals 1 and 2) have no member of their name.
  template <int ordinal, class...>
  static constexpr bool kCalledByItsName = ordinal > 2;

  struct OnLine {
    LPSLOT slot;
    TsBroadEnter record;
  };
  unsigned Take(const BoardStep &step, const TakeStep &take);
  void Send(const OnLine &to, std::span<const std::uint8_t> message);

  const EntryPoints &entry_;
  tarselw::Host &host_;
  std::map<LPSLOT, std::uint16_t> lines_;
  std::vector<OnLine> on_; // in order of arrival
  std::function<unsigned(const BoardStep &, const TakeStep &)> around_;
  std::int32_t next_multi_id_ = 1;
  bool started_ = false;
};

} // namespace hosting
