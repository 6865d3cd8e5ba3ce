// Callers arriving on slots and hanging up, with the broadcasts a real host
// would send.
#include "tools/hosting/session.h"

#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "quoting/quoting.h"
#include "tools/dialog/layout_faults.h"
#include "tools/hosting/broadcast_messages.h"
#include "tools/hosting/host_date.h"
#include "tools/hosting/host_inputs.h"
#include "tools/hosting/json_output.h"
#include "tools/hosting/stand_in_board.h"
#include "tools/hosting/terminal_text.h"
#include "tools/hosting/window_text.h"

namespace hosting {
namespace {

std::string SlotText(std::uint16_t line) { return "#" + std::to_string(line); }

// Joins the name parts that are not empty with spaces and puts the handle in brackets: First
// "Ann", Last "Lee" and Handle "al" give "Ann Lee (al)". A handle alone stands without brackets,
// and a record with none of them gives "a caller".
std::string CallerText(const tarselw::UserRecord &caller) {
  std::string name;
  for (const std::string *part :
       {&caller.First, &caller.Middle, &caller.Last}) {
    if (!part->empty()) {
      name += (name.empty() ? "" : " ") + *part;
    }
  }
  if (!caller.Handle.empty()) {
    name += name.empty() ? caller.Handle : " (" + caller.Handle + ")";
  }
  return name.empty() ? "a caller" : name;
}

// Works on a copy, so the board setup inside the session's options stays as it was.
BoardSetup Busy(BoardSetup setup, bool record_calls) {
  setup.record_calls = record_calls;
  return setup;
}

// One run of one module. The options and the output stream are held by reference, so both must
// outlive the session, and the board's callbacks capture `this`, so the session must stay where it
// was built.
class Session {
public:
  // With JSON wanted, the text goes to a stream that is thrown away, so the printing code below
  // needs no test of its own. The callbacks are set here, before Start, so that what LIBMAIN does
  // is caught too.
  Session(const PluginModule &module, const SessionOptions &options,
          std::ostream &out)
      : options_(options), out_(options.json ? discarded_ : out),
        board_(module, Busy(options.board, options.record_calls)) {
    // Without a trace no service call is watched, so none is put in words.
    if (options_.trace) {
      board_.OnServiceCall([this](const tarselw::ServiceCall &call) {
        out_ << "      " << TerminalText(Shown(call.Text())) << '\n';
        // LIBMAIN may call services before the first event, when there is no entry to add them to;
        // such calls are left out of the document.
        if (options_.json && !events_.empty()) {
          Report()["calls"].push_back(JsonServiceCall(call));
        }
      });
    }
    board_.OnWindow([this](LPSLOT slot, const tarselw::Dialog &dialog) {
      ShowWindow(slot, dialog);
    });
    board_.AroundSteps([this](const BoardStep &step, const TakeStep &take) {
      return Step(step, take);
    });
  }

private:
  // Prints the call before it is made, so that the services it calls
  // follow it in the trace.
  template <class Fn> auto Traced(const std::string &call, Fn &&fn) {
    if (options_.trace) {
      out_ << "  " << call << '\n';
    }
    return fn();
  }
  // Passes a text through the options' converter if there is one; otherwise the module's bytes go
  // on unchanged.
  std::string Shown(std::string_view bytes) const {
    return options_.shown ? options_.shown(bytes) : std::string(bytes);
  }
  // Prints the answer under the call that Traced printed. An empty result stands for an entry
  // point that answers nothing and is shown as "done".
  void End(const std::string &result) {
    if (options_.trace) {
      out_ << "    -> " << (result.empty() ? "done" : result) << '\n';
    }
  }

public:
  void Start() {
    const int result =
        Traced("LIBMAIN(null, 0, 0, \"\")", [&] { return board_.Start(); });
    End(std::to_string(result));
  }

  void Call(std::uint16_t line, const tarselw::UserRecord &caller) {
    // Arrive comes back through Step, which begins the event and tells PLUGTYPE, so there is no
    // Begin here.
    LPSLOT slot = board_.Arrive(line, caller).slot;
    const unsigned result = Traced("PLUGPROCESS(" + SlotText(line) + ")",
                                   [&] { return board_.PLUGPROCESS(slot); });
    End(std::to_string(result));
    // Told before Finished, so that the recorded caption and caller include what PLUGBUTTON and
    // PLUGDIALOG changed. The recorded result is still the one from PLUGPROCESS.
    TellAnswers(line, slot);
    if (options_.after_process) {
      options_.after_process(line, board_.Caption(slot));
    }
    Finished(line, slot, result);
  }

  void HangUp(std::uint16_t line) {
    LPSLOT slot = board_.SlotOn(line);
    // A line with nobody on it is passed over without a word or an entry.
    if (slot == nullptr) {
      return;
    }
    out_ << "line " << line << ": hangs up\n";
    // The matching Finished is called by Step at kClosing, while the slot can still be read, so
    // none follows the hang-up here.
    Begin(line, slot);
    board_.HangUp(slot);
  }

  // Any other request of a line's object, which the event order found on.
  template <class E> void Request(const E &event) {
    LPSLOT slot = board_.SlotOn(event.line);
    if (slot == nullptr) {
      return;
    }
    Begin(event.line, slot);
    // The event's type picks the overload of Ask, which makes the call and puts it in words.
    const Asked asked = Ask(slot, SlotText(event.line), event);
    End(asked.result ? std::to_string(*asked.result) : std::string());
    out_ << "line " << event.line << ": " << TerminalText(asked.said)
         << (asked.result ? " -> " + std::to_string(*asked.result)
                          : std::string())
         << '\n';
    if (options_.json) {
      Report()["request"] = JsonText(asked.said);
    }
    Finished(event.line, slot, asked.result);
  }

  // What a request was, in words, and what the module answered, if it
  // answers.
  struct Asked {
    std::string said;
    // Empty for requests that get no answer; the text then has no arrow and the document holds
    // null.
    std::optional<std::uint32_t> result;
  };

  // `call` traced as the entry point's call, and its answer.
  template <class Fn>
  std::optional<std::uint32_t> Answer(const std::string &call, Fn &&fn) {
    return static_cast<std::uint32_t>(Traced(call, std::forward<Fn>(fn)));
  }
  // Traces a call that answers nothing. Its "done" is printed by Request, which finds no result in
  // what Ask returns.
  template <class Fn> void Quiet(const std::string &call, Fn &&fn) {
    Traced(call, [&] {
      fn();
      return 0;
    });
  }

  Asked Ask(LPSLOT slot, const std::string &on, const events::Button &e) {
    return {"button " + std::to_string(e.id),
            Answer("PLUGBUTTON(" + on + ", " + std::to_string(e.id) + ")",
                   [&] { return board_.PLUGBUTTON(slot, e.id); })};
  }
  Asked Ask(LPSLOT slot, const std::string &on, const events::Dialog &e) {
    return {"dialog " + std::to_string(e.result),
            Answer("PLUGDIALOG(" + on + ", " + std::to_string(e.result) + ")",
                   [&] { return board_.PLUGDIALOG(slot, e.result); })};
  }
  Asked Ask(LPSLOT slot, const std::string &on, const events::Command &e) {
    std::vector<std::uint8_t> bytes = e.bytes; // the module's to write
    const std::string hex = "bytes " + Hex(e.bytes);
    return {"command, " + hex,
            Answer("PLUGCOMMAND(" + on + ", " + hex +
                       ", len=" + std::to_string(bytes.size()) + ")",
                   [&] {
                     return board_.PLUGCOMMAND(
                         slot, bytes.data(),
                         static_cast<std::uint16_t>(bytes.size()));
                   })};
  }
  Asked Ask(LPSLOT slot, const std::string &on, const events::Receive &e) {
    // A copy goes to the module, so the scripted event keeps its bytes whatever the module writes.
    std::vector<std::uint8_t> bytes = e.bytes;
    const std::string hex = "bytes " + Hex(e.bytes);
    return {"receive from " + std::to_string(e.sender) + ", " + hex,
            Answer("PLUGRECEIVE(" + on + ", " + hex +
                       ", len=" + std::to_string(bytes.size()) +
                       ", sender=" + std::to_string(e.sender) + ")",
                   [&] {
                     return board_.PLUGRECEIVE(
                         slot, bytes.data(),
                         static_cast<std::uint16_t>(bytes.size()), e.sender);
                   })};
  }
  Asked Ask(LPSLOT slot, const std::string &on, const events::Data &e) {
    std::vector<std::uint8_t> bytes = e.bytes;
    const std::string hex = "bytes " + Hex(e.bytes);
    // The module gets a buffer of its own, null when there are no bytes.
    return {"data, more " + std::to_string(e.more) + ", " + hex,
            Answer("PLUGDATA(" + on + ", more=" + std::to_string(e.more) +
                       ", " + hex + ")",
                   [&] {
                     // data() of an empty vector need not be null, so null is passed outright.
                     return board_.PLUGDATA(
                         slot, e.more, bytes.empty() ? nullptr : bytes.data());
                   })};
  }
  Asked Ask(LPSLOT slot, const std::string &on, const events::Mouse &e) {
    const std::string at = std::to_string(e.x) + "," + std::to_string(e.y);
    return {"mouse " + std::to_string(e.code) + " at " + at,
            Answer("PLUGMOUSE(" + on + ", " + std::to_string(e.code) + ", " +
                       std::to_string(e.x) + ", " + std::to_string(e.y) + ")",
                   [&] { return board_.PLUGMOUSE(slot, e.code, e.x, e.y); })};
  }
  Asked Ask(LPSLOT slot, const std::string &on, const events::Activate &e) {
    Quiet("PLUGACTIVATE(" + on + ", " + (e.active ? "1" : "0") + ")",
          [&] { board_.PLUGACTIVATE(slot, e.active ? 1 : 0); });
    return {e.active ? "activate" : "deactivate", std::nullopt};
  }
  Asked Ask(LPSLOT slot, const std::string &on, const events::Paint &) {
    // The trace below spells out the same numbers by hand; change both together.
    RECT all{0, 0, 640, 480};
    Quiet("PLUGPAINT(" + on + ", dc=null, erase=1, rect=0,0,640,480)",
          [&] { board_.PLUGPAINT(slot, nullptr, 1, &all); });
    return {"paint", std::nullopt};
  }
  Asked Ask(LPSLOT slot, const std::string &on, const events::Resize &e) {
    Quiet("PLUGRESIZE(" + on + ", " + std::to_string(e.width) + ", " +
              std::to_string(e.height) + ")",
          [&] { board_.PLUGRESIZE(slot, e.width, e.height); });
    return {"resize to " + std::to_string(e.width) + "x" +
                std::to_string(e.height),
            std::nullopt};
  }
  Asked Ask(LPSLOT slot, const std::string &on, const events::Broadcast &e) {
    std::vector<std::uint8_t> bytes = e.bytes;
    const std::string hex = "bytes " + Hex(e.bytes);
    return {"broadcast, " + hex,
            Answer("PLUGBROADCAST(" + on + ", " + hex +
                       ", len=" + std::to_string(bytes.size()) + ")",
                   [&] {
                     return board_.PLUGBROADCAST(
                         slot, bytes.data(),
                         static_cast<std::uint16_t>(bytes.size()));
                   })};
  }
  // Calls no entry point. The assignments are applied in order to the caller on the slot, and as
  // Begin has already copied the earlier record, the changes show up in the entry's
  // "fields_changed".
  Asked Ask(LPSLOT slot, const std::string &, const events::Set &e) {
    std::string said = "the caller changes:";
    for (const std::string &assignment : e.user) {
      (void)SetUserInput(board_.Caller(slot), assignment); // checked when read
      said += " " + assignment;
    }
    return {said, std::nullopt};
  }

  void Clock(const SessionEvent &event, std::uint32_t now) {
    // A clock event belongs to no line, so it skips Begin and Finished, adds an entry of its own
    // and leaves the lines' outcomes alone.
    board_.Host().SetClock(now);
    const tarselw::CivilDate date = tarselw::DecodeDate(now);
    // With a four-digit year the text takes 19 characters and the end mark; snprintf cuts off what
    // would pass the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year,
                  date.month, date.day, date.hour, date.minute, date.second);
    out_ << "clock: " << text << '\n';
    if (options_.json) {
      events_.push_back({{"where", JsonText(event.where)},
                         {"event", "clock"},
                         {"clock", text}});
    }
  }

  // What the module did on `line`: its last event's answer and window,
  // and the caption and the caller as they are now while the line is on
  // (a broadcast to it during another line's call may have changed them).
  LineOutcome OutcomeOf(std::uint16_t line) {
    LineOutcome outcome;
    // Looked up with find, so that asking about a line without events adds no entry and gives a
    // default outcome.
    if (const auto it = outcomes_.find(line); it != outcomes_.end()) {
      outcome = it->second;
    }
    // After a hang-up there is no slot, and the copies made by the last Finished stand, so an
    // expectation may still follow the hang-up.
    if (LPSLOT slot = board_.SlotOn(line)) {
      outcome.caption = board_.Caption(slot);
      outcome.caller = board_.Caller(slot);
    }
    return outcome;
  }

  // The slot of the caller on `line`, or null.
  LPSLOT SlotOn(std::uint16_t line) const { return board_.SlotOn(line); }

  StandInBoard &Board() { return board_; }

  // Plays the event; an event the script cannot mean here (a press of a
  // button the line's window does not show, a clock past its range) is
  // refused, naming the event, and nothing of it is played.
  result::Result<void> Play(const SessionEvent &event) {
    // Comes first, so that entries, layout faults and windows made while playing name this event.
    Describe(event);
    auto refused = [&](const std::string &why) -> result::Result<void> {
      return result::Unexpected(
          (event.where.empty() ? "" : event.where + ": ") + why);
    };
    return std::visit(
        [&](const auto &e) -> result::Result<void> {
          using E = std::decay_t<decltype(e)>;
          // The alternatives have different members, so only the matching branch may be compiled
          // for each. A new event type that falls through to the last branch needs a `line` and an
          // Ask overload.
          if constexpr (std::is_same_v<E, events::Call>) {
            Call(e.line, e.caller);
          } else if constexpr (std::is_same_v<E, events::HangUp>) {
            // Open windows go with the caller, so that the next one on this line starts with none.
            showing_.erase(e.line);
            HangUp(e.line);
          } else if constexpr (std::is_same_v<E, events::SetClock>) {
            Clock(event, e.when);
          } else if constexpr (std::is_same_v<E, events::AdvanceClock>) {
            // Added in 64 bits because a 32-bit sum would wrap: 4294967290 + 10 is 4294967300,
            // above the limit of 4294967295, and is refused, where 32 bits would give 4 and turn
            // the clock back.
            const std::uint64_t now =
                std::uint64_t{board_.Host().Now()} + e.seconds;
            if (now > UINT32_MAX) {
              return refused("clock +" + std::to_string(e.seconds) +
                             "s: the clock would pass " +
                             std::string(kLastClock) +
                             ", the last second the host's clock holds");
            }
            Clock(event, static_cast<std::uint32_t>(now));
          } else if constexpr (std::is_same_v<E, events::Expect>) {
            Expect(event, e.expectation);
          } else if constexpr (std::is_same_v<E, events::Button>) {
            // The pressed window is taken off the line's stack before the module is asked, so a
            // window that PLUGBUTTON itself shows stays on top of what is left.
            if (std::string why = Pressed(e); !why.empty()) {
              return refused(why);
            }
            Request(e);
          } else if constexpr (std::is_same_v<E, events::Dialog>) {
            // Also before the request: a window shown from inside PLUGDIALOG must not be the one
            // taken off.
            Ended(e.line);
            Request(e);
          } else {
            Request(e);
          }
          return {};
        },
        event.what);
  }

  // The windows a line shows, the last on top, and whether its last press
  // ended the top one already (its PLUGDIALOG is still to come).
  struct Showing {
    // The dialogs as the module made them, not converted for display.
    std::vector<tarselw::Dialog> windows;
    bool pressed = false;
  };

  // A press of a button of the line's top window, which it ends; or why
  // the script cannot mean it.
  std::string Pressed(const events::Button &press) {
    const std::string spelled =
        "button " + std::to_string(press.line) + " " + std::to_string(press.id);
    const std::string meant =
        " (a press of a button the window lacks, on purpose, is written " +
        spelled + " --missing)";
    // A line not seen before gets an entry without windows here, and so counts as showing none.
    Showing &showing = showing_[press.line];
    if (press.missing) {
      // A deliberate press of a missing button still ends the top window, without a look at its
      // buttons. With no window open nothing is marked as pressed, so a later `dialog` finds the
      // stack as it is.
      if (!showing.windows.empty()) {
        showing.windows.pop_back();
        showing.pressed = true;
      }
      return {};
    }
    // This refusal and the one at the end leave the stack untouched, so the line's windows are as
    // they were before the press.
    if (showing.windows.empty()) {
      return spelled + ": line " + std::to_string(press.line) +
             " shows no window" + meant;
    }
    const tarselw::Dialog &window = showing.windows.back();
    std::string buttons;
    for (const tarselw::DialogItem &item : window.items) {
      // Only buttons count: another item with the same id does not make the press valid.
      if (item.service != "TsItemButton") {
        continue;
      }
      if (item.id == press.id) {
        // This destroys the dialog that `window` and `item` refer to, so the loop must be left at
        // once.
        showing.windows.pop_back();
        showing.pressed = true;
        return {};
      }
      // Gathered for the refusal, in case no id matches; each text is cut to 24 bytes.
      buttons += (buttons.empty() ? "" : ", ") + std::to_string(item.id) + " " +
                 tarselw::QuotedText(item.text.substr(0, 24));
    }
    return spelled + ": the window " +
           tarselw::QuotedText(window.title.substr(0, 40)) + " on line " +
           std::to_string(press.line) + " has no button " +
           std::to_string(press.id) +
           (buttons.empty() ? std::string("; it has no buttons")
                            : "; its buttons are " + buttons) +
           meant;
  }

  // A `dialog` ends the window its line's last press ended, or else the
  // top one, closed without a button.
  void Ended(std::uint16_t line) {
    Showing &showing = showing_[line];
    // Suppose button 1 of window A is pressed and PLUGBUTTON shows window B. A is already off the
    // stack, so the first `dialog` only clears the mark and B stays; a second `dialog` takes B
    // off. Without the mark the first one would remove B.
    if (showing.pressed) {
      showing.pressed = false;
    } else if (!showing.windows.empty()) {
      showing.windows.pop_back();
    }
  }

  // Check answers an empty text when the expectation holds. A failure is counted and told but does
  // not stop the run. The text names failures only, while the document lists the expectations that
  // held as well.
  void Expect(const SessionEvent &event, const Expectation &expectation) {
    const std::string found = Check(expectation, OutcomeOf(expectation.line));
    ++result_.expectations;
    const std::string where = event.where.empty() ? "" : event.where + ": ";
    if (!found.empty()) {
      ++result_.failed;
      out_ << TerminalText(where + expectation.Text())
           << ": FAILED: " << TerminalText(found) << '\n';
    }
    if (options_.json) {
      nlohmann::json entry = {{"where", JsonText(event.where)},
                              {"expect", JsonText(expectation.Text())},
                              {"passed", found.empty()}};
      if (!found.empty()) {
        entry["found"] = JsonText(found);
      }
      expectations_.push_back(std::move(entry));
    }
  }

  void Finish() {
    // Whoever is still on hangs up, as the session's end.
    static const SessionEvent kEnd{events::HangUp{}, "end"};
    current_ = &kEnd;
    for (LPSLOT slot : board_.On()) {
      HangUp(board_.Line(slot));
    }
    // Comes after the hang-ups, so that each object has been told to go before the module ends.
    const int result = Traced("WEP(0)", [&] { return board_.End(); });
    End(std::to_string(result));
    // With 5 expectations and 2 failures this prints "3 of 5 expectations held". Layout faults are
    // counted apart and do not change it.
    if (result_.expectations > 0) {
      out_ << result_.expectations - result_.failed << " of "
           << result_.expectations << " expectations held\n";
    }
  }

  SessionResult Result() const { return result_; }

  // Every event and its result, every window, the expectations.
  nlohmann::json Document(const PluginModule &module) const {
    nlohmann::json document = {{"module", JsonText(module.Path())},
                               {"events", events_},
                               {"expectations", expectations_}};
    // The key is there only when layouts were judged, so an empty list means no fault was found
    // and a missing key means nobody looked.
    if (options_.strict) {
      document["layout_faults"] = unfit_;
    }
    return document;
  }

  // The event the next entries of the report belong to.
  void Describe(const SessionEvent &event) { current_ = &event; }

private:
  // The newest entry. There must be one: Begin or Clock adds it, and callbacks that can run
  // earlier test `events_` first.
  nlohmann::json &Report() { return events_.back(); }

  // An event on `line` starts: its windows are collected anew.
  void Begin(std::uint16_t line, LPSLOT slot) {
    LineOutcome &outcome = outcomes_[line];
    // Only the window and the result are cleared, so an expectation cannot mistake those of an
    // earlier event for this one's. Caption and caller keep their old values until Finished writes
    // them.
    outcome.window.reset();
    outcome.result.reset();
    // A copy to compare with in Finished. One serves every line, because an event must be finished
    // before the next one begins.
    before_ = board_.Caller(slot);
    if (options_.json) {
      events_.push_back({{"where", JsonText(current_ ? current_->where : "")},
                         {"event", current_ ? EventName(current_->what)
                                            : std::string_view("call")},
                         {"line", line},
                         {"windows", nlohmann::json::array()}});
      // Service calls are watched only with a trace, so without one the key is left out instead of
      // showing an empty list.
      if (options_.trace) {
        Report()["calls"] = nlohmann::json::array();
      }
    }
  }

  // The event on `line` is over: what the module answered and left.
  void Finished(std::uint16_t line, LPSLOT slot,
                std::optional<std::uint32_t> result) {
    LineOutcome &outcome = outcomes_[line];
    outcome.result = result;
    outcome.caption = board_.Caption(slot);
    outcome.caller = board_.Caller(slot);
    if (options_.json) {
      // Null keeps "answers nothing" apart from an answer of 0.
      Report()["result"] =
          result ? nlohmann::json(*result) : nlohmann::json(nullptr);
      Report()["caption"] = JsonText(Shown(outcome.caption));
      Report()["fields_changed"] = JsonFieldsChanged(before_, outcome.caller);
    }
  }

  static std::string Hex(const std::vector<std::uint8_t> &bytes) {
    return bytes.empty() ? "none" : quoting::HexBytes(bytes);
  }

  // The steps of an arrival and a hang-up the board takes, told.
  unsigned Step(const BoardStep &step, const TakeStep &take) {
    // `take` carries out the step itself, so each case below decides what is told before it and
    // what after.
    const std::string on = SlotText(step.line);
    switch (step.kind) {
    case BoardStep::Kind::kOpened:
      // The entry must be open before PLUGTYPE runs, since its type, its title and the services it
      // calls are written there.
      Begin(step.line, step.slot);
      out_ << "line " << step.line << ": "
           << TerminalText(Shown(CallerText(board_.Caller(step.slot))))
           << " calls (user " << step.record->UserID << ", MultiID "
           << step.record->MultiID << ")\n";
      return take();
    case BoardStep::Kind::kType: {
      const unsigned type = Traced("PLUGTYPE(" + on + ", title)", take);
      // Read only after `take`, as PLUGTYPE fills the buffer. The length stops at the buffer's
      // size should the module leave no end mark.
      const std::string_view title(
          step.title, ::strnlen(step.title, PLUG_TITLE_BUFFER_SIZE));
      End(std::to_string(type) + ", title " +
          Shown(tarselw::QuotedText(title)));
      if (options_.json) {
        Report()["type"] = type;
        Report()["title"] = JsonText(Shown(title));
      }
      return type;
    }
    case BoardStep::Kind::kBroadcast:
      return Send(step, take);
    case BoardStep::Kind::kDestroy:
      Traced("PLUGDESTROY(" + on + ")", take);
      End({});
      return 0;
    case BoardStep::Kind::kClosing:
      // Ends the entry that HangUp began. The caption and the caller are copied before `take` lets
      // the hang-up go on, and there is no answer to record.
      Finished(step.line, step.slot, std::nullopt);
      return take();
    }
    return take();
  }

  // A full board sends hundreds of messages a call: their text is made
  // only for a trace.
  unsigned Send(const BoardStep &step, const TakeStep &take) {
    if (!options_.trace) {
      return take();
    }
    const std::vector<std::string> lines = MessageLines(step.message);
    const unsigned result =
        Traced("PLUGBROADCAST(" + SlotText(step.line) + ", " + lines[0] +
                   ", len=" + std::to_string(step.message.size()) + ")",
               [&] {
                 for (std::size_t i = 1; i < lines.size(); ++i) {
                   out_ << "        " << TerminalText(Shown(lines[i])) << '\n';
                 }
                 return take();
               });
    End(std::to_string(result));
    return result;
  }

  void ShowWindow(LPSLOT slot, const tarselw::Dialog &dialog) {
    // The last window wins: when an event shows two, an expectation sees the second. It is kept
    // unconverted; `shown` is applied to copies for output only.
    outcomes_[board_.Line(slot)].window = dialog;
    if (options_.strict) {
      Judge(dialog);
    }
    if (options_.json && !events_.empty()) {
      Report()["windows"].push_back(
          JsonWindow(ShownDialog(dialog, options_.shown)));
    }
    const std::uint16_t line = board_.Line(slot);
    out_ << "line " << line << ": shows a window\n";
    if (options_.show) {
      const WindowEnd end =
          options_.show(line, ShownDialog(dialog, options_.shown));
      // An unanswered window goes on the line's stack, where a later `button` or `dialog` event
      // finds it. An answered one never goes there, as its end is told by TellAnswers.
      if (end.by != WindowEnd::By::kNobody) {
        ends_.push_back(end);
      } else {
        showing_[line].windows.push_back(dialog);
      }
      return;
    }
    // With nobody to show it to, the window is printed and stays open for the script's own events.
    showing_[line].windows.push_back(dialog);
    for (const std::string &text :
         WindowText(ShownDialog(dialog, options_.shown))) {
      out_ << text << '\n';
    }
  }

  // Each fault of a window's layout, a failure of the run with its event.
  void Judge(const tarselw::Dialog &dialog) {
    // Judged with the converted texts, the ones a caller would read, and not with the module's
    // bytes.
    const std::vector<std::string> faults =
        dialog::LayoutFaults(ShownDialog(dialog, options_.shown));
    // A window shown before the first event, from LIBMAIN, has no event to name, so `current_` may
    // be null.
    const std::string where =
        current_ && !current_->where.empty() ? current_->where + ": " : "";
    for (const std::string &fault : faults) {
      ++result_.unfit;
      out_ << TerminalText(where + "the window " +
                           tarselw::QuotedText(dialog.title.substr(0, 40)) +
                           " does not fit: " + fault)
           << ": FAILED\n";
      if (options_.json) {
        unfit_.push_back({{"where", JsonText(current_ ? current_->where : "")},
                          {"title", JsonText(Shown(dialog.title))},
                          {"fault", JsonText(fault)}});
      }
    }
  }

  // How the caller left the windows PLUGPROCESS showed, told to the module.
  void TellAnswers(std::uint16_t line, LPSLOT slot) {
    for (const WindowEnd &end : ends_) {
      out_ << "line " << line << ": ";
      if (end.by == WindowEnd::By::kButton) {
        out_ << "presses the button " << end.button;
        const unsigned button =
            Traced("PLUGBUTTON(" + SlotText(line) + ", " +
                       std::to_string(end.button) + ")",
                   [&] { return board_.PLUGBUTTON(slot, end.button); });
        End(std::to_string(button));
        out_ << " (PLUGBUTTON answers " << button << ")";
      } else {
        out_ << "closes the window";
      }
      // A press of button 7 ends the dialog with 7, the same id PLUGBUTTON was given; a closed
      // window ends it with 2.
      const std::uint16_t result =
          end.by == WindowEnd::By::kButton ? end.button : kCancelResult;
      const unsigned dialog = Traced(
          "PLUGDIALOG(" + SlotText(line) + ", " + std::to_string(result) + ")",
          [&] { return board_.PLUGDIALOG(slot, result); });
      End(std::to_string(dialog));
      out_ << ", PLUGDIALOG answers " << dialog << '\n';
    }
    // Emptied, or the next call would tell these answers again, to a slot that never showed the
    // windows.
    ends_.clear();
  }

  const SessionOptions &options_;
  std::ostringstream discarded_; // the text, when the JSON is wanted
  std::ostream &out_;
  StandInBoard board_;
  std::map<std::uint16_t, LineOutcome> outcomes_;
  tarselw::UserRecord before_; // the caller as the event found them
  SessionResult result_;
  // The event last played, not copied; Finish puts its own static event in its place.
  const SessionEvent *current_ = nullptr;
  // Begins as an empty array, since a default value would be null and a run without events would
  // then write null instead of a list.
  nlohmann::json events_ = nlohmann::json::array();
  nlohmann::json expectations_ = nlohmann::json::array();
  nlohmann::json unfit_ = nlohmann::json::array(); // with `strict`
  std::vector<WindowEnd> ends_; // of the windows PLUGPROCESS is showing
  std::map<std::uint16_t, Showing> showing_;
};

} // namespace

struct SessionPlayer::Impl {
  Impl(const PluginModule &module, const SessionOptions &options,
       std::ostream &out)
      : session(module, options, out) {}
  Session session;
  // Set by the first Finish, so that the destructor does not end the module a second time.
  bool finished = false;
};

SessionPlayer::SessionPlayer(const PluginModule &module,
                             const SessionOptions &options, std::ostream &out)
    : impl_(std::make_unique<Impl>(module, options, out)) {
  // LIBMAIN runs during construction, so a player is ready for Play as soon as it exists.
  impl_->session.Start();
}

// A player dropped midway still hangs up its callers and runs WEP, so the module, the options and
// the stream must be alive at this point.
SessionPlayer::~SessionPlayer() { Finish(); }

result::Result<void> SessionPlayer::Play(const SessionEvent &event) {
  // A refusal does not end the player: later events can still be played, whereas RunSession stops
  // at the first one.
  return impl_->session.Play(event);
}

void SessionPlayer::Finish() {
  if (!impl_->finished) {
    // Set before the work, so that a Finish cut short by an exception is not started again by the
    // destructor.
    impl_->finished = true;
    impl_->session.Finish();
  }
}

SessionResult SessionPlayer::Result() const { return impl_->session.Result(); }

LineOutcome SessionPlayer::Outcome(std::uint16_t line) const {
  return impl_->session.OutcomeOf(line);
}

LPSLOT SessionPlayer::SlotOn(std::uint16_t line) const {
  return impl_->session.SlotOn(line);
}

StandInBoard &SessionPlayer::Board() const { return impl_->session.Board(); }

result::Result<SessionResult>
RunSession(const PluginModule &module, const std::vector<SessionEvent> &events,
           const SessionOptions &options, std::ostream &out) {
  // Written to `out` itself and not through the session, which would discard it; with JSON the
  // stream must hold the document alone.
  if (!options.json) {
    out << "module " << TerminalText(module.Path()) << '\n';
  }
  Session session(module, options, out);
  session.Start();
  result::Result<void> played;
  for (const SessionEvent &event : events) {
    // Called before the event is checked, so it also sees one that Play then refuses.
    if (options.before_event) {
      options.before_event(event);
    }
    // The assignment is meant: `played` keeps the refusal until the session has been finished.
    if (played = session.Play(event); !played) {
      break;
    }
  }
  // Runs after a refusal too, so that callers hang up, WEP runs and the document with the events
  // so far is still written before the error is returned.
  session.Finish();
  if (options.json) {
    nlohmann::json document = session.Document(module);
    // The hook gets the document before it is turned into text, so what it adds is written and
    // escaped with the rest.
    if (options.complete_json) {
      options.complete_json(document);
    }
    out << JsonDocument(document);
  }
  if (!played) {
    return result::Unexpected(std::move(played).error());
  }
  // Failed expectations and layout faults are not errors here; they come back as counts in a
  // successful result, for the caller to act on.
  return session.Result();
}

} // namespace hosting
