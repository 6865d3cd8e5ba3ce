// The events of a session: callers arriving on lines and hanging up.
//
// One event per line of text, in the words of a small command line:
//
//   call LINE [--id N] [--first TEXT] [--middle TEXT] [--last TEXT]
//             [--handle TEXT]
//   hangup LINE
//
// Texts with spaces go in double (or single) quotes; a quote left open is
// an error.  Blank lines and lines starting with '#' are skipped.  The
// caller's options are the host program's (caller_options.h): the user
// identifier is the line number unless --id gives one, and the name parts
// not given are empty.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"

namespace hosting {

struct SessionEvent {
  enum class Kind { kCall, kHangUp };
  Kind kind = Kind::kCall;
  std::uint16_t line = 0;
  tarselw::UserRecord caller; // for kCall
};

// One line of text: an event, nothing (blank or comment), or an error.
struct EventParse {
  std::optional<SessionEvent> event;
  std::string error;
};
EventParse ParseEvent(const std::string &text);

// Every line of `in`; on the first bad one, the error names `source` and
// the line number, and no events are returned.
struct ScriptParse {
  std::vector<SessionEvent> events;
  std::string error;
};
ScriptParse ParseScript(std::istream &in, const std::string &source);

// Why the events cannot run in this order (a call to a line that is busy, a
// hang-up on a line that is free), or empty when they can.
std::string CheckEvents(const std::vector<SessionEvent> &events);

} // namespace hosting
