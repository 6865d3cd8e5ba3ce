// The events of a session: callers arriving on lines and hanging up, every
// other request a host makes of a line's object, changes to a caller and
// to the clock, and what the module is expected to have done.
//
// One event per line of text: its name, then its words.  The events, their
// words and what each drives are one table (session_script.cpp), which
// reads the lines, writes the help (EventUsage) and names the events in
// the JSON of a run (EventName); `ventrik-host session --help` prints it.
//
// BYTES are hex digits, two a byte ("0d0a", "48 69"); a TEXT goes as its
// bytes without a NUL.  Texts with spaces go in double (or single) quotes;
// a quote left open is an error.  An option's value may follow it or an
// "=" ("--first=Ann"), and "--" ends the options.  Blank lines and lines
// starting with '#' are skipped.  The caller's options are the host
// program's (caller_options.h): the user identifier is the line number
// unless --id gives one, and the name parts not given are empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "result/result.h"
#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/expectation.h"

namespace hosting {

namespace events {

struct Call {
  std::uint16_t line = 0;
  tarselw::UserRecord caller;
};
struct HangUp {
  std::uint16_t line = 0;
};
// PLUGBUTTON.  A press of a button the line's window does not show is a
// fault of the script unless `missing` says it is meant.
struct Button {
  std::uint16_t line = 0;
  std::uint16_t id = 0;
  bool missing = false;
};
struct Dialog { // PLUGDIALOG
  std::uint16_t line = 0;
  std::uint16_t result = 0;
};
struct Command { // PLUGCOMMAND
  std::uint16_t line = 0;
  std::vector<std::uint8_t> bytes;
};
struct Receive { // PLUGRECEIVE
  std::uint16_t line = 0;
  std::vector<std::uint8_t> bytes;
  std::uint32_t sender = 0;
};
struct Data { // PLUGDATA; no bytes hands the module a null pointer
  std::uint16_t line = 0;
  std::vector<std::uint8_t> bytes;
  std::int16_t more = 0;
};
struct Mouse { // PLUGMOUSE
  std::uint16_t line = 0;
  std::uint8_t code = 0;
  std::uint16_t x = 0, y = 0;
};
struct Activate { // PLUGACTIVATE
  std::uint16_t line = 0;
  bool active = false;
};
struct Paint { // PLUGPAINT, no device, all of it
  std::uint16_t line = 0;
};
struct Resize { // PLUGRESIZE
  std::uint16_t line = 0;
  std::uint16_t width = 0, height = 0;
};
struct Broadcast { // PLUGBROADCAST with these raw bytes
  std::uint16_t line = 0;
  std::vector<std::uint8_t> bytes;
};
struct Set { // the caller's fields change, in order
  std::uint16_t line = 0;
  std::vector<std::string> user; // KEYWORD=VALUE, each checked
};
struct SetClock { // the host's clock is set
  std::uint32_t when = 0;
};
struct AdvanceClock { // the host's clock moves on
  std::uint32_t seconds = 0;
};
struct Expect {
  Expectation expectation;
};

} // namespace events

// In the order of the table's rows.
using Event =
    std::variant<events::Call, events::HangUp, events::Button, events::Dialog,
                 events::Command, events::Receive, events::Data, events::Mouse,
                 events::Activate, events::Paint, events::Resize,
                 events::Broadcast, events::Set, events::SetClock,
                 events::AdvanceClock, events::Expect>;

struct SessionEvent {
  Event what;
  // Where the event was written ("greeter.session:12"), for messages.
  std::string where;
};

// The line an event is on; 0 for the clock's.
std::uint16_t LineOf(const Event &event);
// The event's name in the script and in the JSON of a run ("button").
std::string_view EventName(const Event &event);
// Every event's words and what it drives, a line each, for a help text.
std::string EventUsage();

// One line of text: an event, nothing (blank or comment), or why not.
result::Result<std::optional<SessionEvent>> ParseEvent(std::string_view text);

// The longest script line read; a longer one is refused, not held.
inline constexpr std::size_t kMostScriptLineBytes = 256 * 1024;

// A script's events one at a time, each line read as it is needed, so that
// a fault is found at its line without reading the rest.
class ScriptReader {
public:
  ScriptReader(std::istream &in, std::string source);
  // The next event; nothing at the end; or the error, naming the source
  // and the line ("greeter.session:3: ...").
  result::Result<std::optional<SessionEvent>> Next();

private:
  std::istream &in_;
  std::string source_;
  std::size_t number_ = 0;
};

// Every event of `in`; the first bad line's error, and no events then.
result::Result<std::vector<SessionEvent>>
ParseScript(std::istream &in, const std::string &source);

// Whether events can run in the order they come: no call to a line that is
// busy, no hang-up or request on a line that is free, and at most
// `max_lines` callers on at once.
class EventOrder {
public:
  explicit EventOrder(std::size_t max_lines = 65536) : max_lines_(max_lines) {}
  // Takes the next event, or says why it cannot come now.
  result::Result<void> Take(const SessionEvent &event);

private:
  std::set<std::uint16_t> busy_;
  std::size_t max_lines_;
  std::size_t taken_ = 0;
};

// The same check over a whole list.
result::Result<void> CheckEvents(const std::vector<SessionEvent> &events);

} // namespace hosting
