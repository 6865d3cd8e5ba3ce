// A module on the stand-in board: what every host program, the validator
// and the tests drive a module through.
//
// The board owns the process's stand-in host while it lives: it resets the
// host, sets the board's settings and its clock, hands every service call
// and every window the module shows to the hooks it is given, opens slots
// with a caller on each, and brackets the module's work with LIBMAIN
// (Start) and WEP (End, or the destructor when the module was started).
// Every entry point has a member of its own name that calls it with the
// entry point's own parameters:
//
//   hosting::StandInBoard board(module);          // the demo board
//   board.Start();                                // LIBMAIN
//   LPSLOT slot = board.Open(1, hosting::DemoCaller());
//   char title[PLUG_TITLE_BUFFER_SIZE] = {};
//   board.PLUGTYPE(slot, title);
//   board.PLUGPROCESS(slot);
//   std::string said = board.Caption(slot);        // as the module left it
//   board.PLUGDESTROY(slot);
//   board.Close(slot);
//   // WEP when `board` goes
//
// One board at a time: the host is the process's one stand-in host.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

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

  // LIBMAIN with an empty command line; answers what it answered.
  int Start(std::uint16_t heap_size = 0);
  // WEP; answers what it answered.
  int End();

  // Opens the host's slot `line` with `caller` on it; the handle stays
  // valid until Close.
  LPSLOT Open(std::uint16_t line, const tarselw::UserRecord &caller);
  void Close(LPSLOT slot);
  // The line `slot` was opened with; 0 for a handle the board did not open.
  std::uint16_t Line(LPSLOT slot) const noexcept;
  // The caller on an open slot.
  tarselw::UserRecord &Caller(LPSLOT slot);
  // The slot's caption as the module left it.
  std::string Caption(LPSLOT slot) const;

  // Every entry point, called as the host calls it: board.PLUGPROCESS(slot).
#define VENTRIK_BOARD_ENTRY(ordinal, name, result, parameters, neutral)        \
  template <class... Arguments> result name(Arguments... arguments) const {    \
    return entry_.name(arguments...);                                          \
  }
  PLUG_ENTRY_POINT_LIST(VENTRIK_BOARD_ENTRY)
#undef VENTRIK_BOARD_ENTRY

  const EntryPoints &Entry() const noexcept { return entry_; }
  // The host behind the board, for what the board does not say itself.
  tarselw::Host &Host() const noexcept { return host_; }

private:
  const EntryPoints &entry_;
  tarselw::Host &host_;
  std::map<LPSLOT, std::uint16_t> lines_;
  bool started_ = false;
};

} // namespace hosting
