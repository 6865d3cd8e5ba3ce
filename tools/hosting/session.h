// A session of several callers on several lines, played against a module
// the way a host plays it, with every request a host makes of a line and
// the checks of what the module did (session_script.h).
//
// A call is the board's arrival (stand_in_board.h: the line's slot opens,
// PLUGTYPE, an enter to every other object, an all-here to the new one)
// and PLUGPROCESS; a hang-up is the board's (a leave to the others,
// PLUGDESTROY).  Callers still on at the end hang up in order of arrival.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "result/result.h"
#include "tools/hosting/one_call.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/session_script.h"
#include "tools/hosting/stand_in_board.h"
#include "tools/hosting/window_text.h"

namespace hosting {

struct SessionOptions {
  // Print every entry-point call with its arguments and result, and every
  // service the module calls in between.
  bool trace = false;
  // The board; a session is a busy one, so the host keeps no record of
  // the service calls whatever `board.record_calls` says.
  BoardSetup board;
  // Called after each PLUGPROCESS with the line and the slot's caption as
  // the module left it: a module may tell the host about the call there.
  // What it writes to the session's stream comes in its place.
  std::function<void(std::uint16_t line, const std::string &caption)>
      after_process;
  // Write one JSON document (json_output.h) of every event, its result,
  // its windows, the caption and the fields it changed, the expectations
  // and, with `trace`, the service calls, in place of the text.
  bool json = false;
  // Called with the document before it is written, for what the program
  // adds to it (the call counter's record line).
  std::function<void(nlohmann::json &)> complete_json;
  // Keep every service call in the host's record (Host().Calls()), which
  // a busy session leaves off.
  bool record_calls = false;
  // Shows each window the module builds and answers how the caller left
  // it, which the module is told after PLUGPROCESS as in a call
  // (one_call.h).  Without it each window is drawn as WindowText draws it
  // and nobody answers it.
  std::function<WindowEnd(std::uint16_t line, const tarselw::Dialog &)> show;
  // Every fault of a window's layout (dialog/layout_faults.h: an item
  // outside its window, a text too long for its item) is a failure of the
  // run, said with the event that showed the window (in the JSON, a list
  // "layout_faults" of {"where", "title", "fault"}).
  bool strict = false;
  // How the board's bytes read (its code page): every text from the
  // module or the callers is printed as it says.  As they are when empty.
  BoardText shown;
  // Called as each event begins, with the event (its `where` names it).
  std::function<void(const SessionEvent &)> before_event;
};

// How the expectations of the script fared, and with `strict` the faults
// of the windows' layouts.
struct SessionResult {
  std::size_t expectations = 0;
  std::size_t failed = 0;
  std::size_t unfit = 0;
};

// Plays `events`, which CheckEvents accepts, on a stand-in board and
// writes what happens to `out`: each window as `show` or WindowText draws
// it, each
// request's answer, each failed expectation with the script's line, what
// it expected and what it found, and every outside text made safe for a
// terminal.  A failed expectation does not stop the session; an event
// refused as it comes (a press of a button the line's window does not
// show, a clock past its range) does: the callers on hang up, and the
// refusal, naming the event, is the answer.
result::Result<SessionResult>
RunSession(const PluginModule &module, const std::vector<SessionEvent> &events,
           const SessionOptions &options, std::ostream &out);

// The same session, one event at a time, for a program that decides the
// next event by what the module did (the kit's test library).  The module
// starts when the player is made; Finish (or the destructor) hangs up
// whoever is on and ends it.  `options` and `out` must outlive the player;
// the events must be ones CheckEvents would accept in this order.
class SessionPlayer {
public:
  SessionPlayer(const PluginModule &module, const SessionOptions &options,
                std::ostream &out);
  ~SessionPlayer();
  SessionPlayer(const SessionPlayer &) = delete;
  SessionPlayer &operator=(const SessionPlayer &) = delete;

  // The event played, or why it was refused (see RunSession).
  result::Result<void> Play(const SessionEvent &event);
  void Finish();
  SessionResult Result() const;
  // What the module did on `line` (expectation.h), as an expectation sees
  // it now.
  LineOutcome Outcome(std::uint16_t line) const;
  // The slot of the caller on `line`, or null when nobody is on it.
  LPSLOT SlotOn(std::uint16_t line) const;
  StandInBoard &Board() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace hosting
