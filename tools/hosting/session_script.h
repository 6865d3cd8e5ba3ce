// The events of a session: callers arriving on lines and hanging up, every
// other request a host makes of a line's object, changes to a caller and
// to the clock, and what the module is expected to have done.
//
// One event per line of text, in the words of a small command line:
//
//   call LINE [--id N] [--first TEXT] [--middle TEXT] [--last TEXT]
//             [--handle TEXT] [--user KEYWORD=VALUE]...
//   hangup LINE
//   button LINE ID                      PLUGBUTTON
//   dialog LINE RESULT                  PLUGDIALOG
//   command LINE TEXT | --hex BYTES     PLUGCOMMAND with the bytes
//   receive LINE TEXT | --hex BYTES --from SENDER     PLUGRECEIVE
//   data LINE [TEXT | --hex BYTES] [--more N]         PLUGDATA
//   mouse LINE CODE X Y                 PLUGMOUSE
//   activate LINE 0|1                   PLUGACTIVATE
//   paint LINE                          PLUGPAINT (no device, all of it)
//   resize LINE WIDTH HEIGHT            PLUGRESIZE
//   broadcast LINE BYTES                PLUGBROADCAST with these raw bytes
//   set LINE --user KEYWORD=VALUE...    the caller's fields change
//   clock "YYYY-MM-DD HH:MM:SS"         the host's clock is set,
//   clock +N[s|m|h|d]                   or moves on
//   expect LINE ...                     see expectation.h
//
// BYTES are hex digits, two a byte ("0d0a", "48 69"); a TEXT goes as its
// bytes without a NUL.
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
#include "tools/hosting/expectation.h"

namespace hosting {

struct SessionEvent {
  enum class Kind {
    kCall,
    kHangUp,
    kButton,    // button LINE ID
    kDialog,    // dialog LINE RESULT
    kCommand,   // command LINE TEXT | command LINE --hex BYTES
    kReceive,   // receive LINE TEXT|--hex BYTES --from SENDER
    kData,      // data LINE [TEXT|--hex BYTES] [--more N]
    kMouse,     // mouse LINE CODE X Y
    kActivate,  // activate LINE 0|1
    kPaint,     // paint LINE
    kResize,    // resize LINE WIDTH HEIGHT
    kBroadcast, // broadcast LINE BYTES (hex)
    kSet,       // set LINE --user KEYWORD=VALUE...
    kClock,     // clock "YYYY-MM-DD HH:MM:SS" | clock +N[s|m|h|d]
    kExpect,    // expect LINE ... (expectation.h)
  };
  Kind kind = Kind::kCall;
  std::uint16_t line = 0;
  tarselw::UserRecord caller; // for kCall
  // The event's numbers: a button's id, a dialog's result, the mouse's
  // code, 0 or 1 to activate, a sender, Data's "more", the clock's value
  // or (with `advance`) the seconds it moves on.
  std::uint32_t number = 0;
  std::uint16_t x = 0, y = 0; // the mouse's place, or the new size
  bool advance = false;
  std::vector<std::uint8_t> bytes; // what a request hands the module
  std::vector<std::string> user;   // kSet: KEYWORD=VALUE, in order
  Expectation expectation;         // kExpect
  // Where the event was written ("greeter.session:12"), for messages.
  std::string where;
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
// hang-up or a request on a line that is free), or empty when they can.
std::string CheckEvents(const std::vector<SessionEvent> &events);

} // namespace hosting
