// Callers arriving on slots and hanging up, with the broadcasts a real host
// would send.
#include "tools/hosting/session.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "framework/broadcast_builder.h"
#include "tools/hosting/broadcast_messages.h"
#include "tools/hosting/stand_in_board.h"
#include "tools/hosting/terminal_text.h"
#include "tools/hosting/window_text.h"

namespace hosting {
namespace {

std::string SlotText(std::uint16_t line) { return "#" + std::to_string(line); }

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

BoardSetup Busy(BoardSetup setup) {
  setup.record_calls = false;
  return setup;
}

class Session {
public:
  Session(const PluginModule &module, const SessionOptions &options,
          std::ostream &out)
      : options_(options), out_(out), board_(module, Busy(options.board)) {
    // Without a trace no service call is watched, so none is put in words.
    if (options_.trace) {
      board_.OnServiceCall([this](const tarselw::ServiceCall &call) {
        out_ << "      " << TerminalText(call.Text()) << '\n';
      });
    }
    board_.OnWindow([this](LPSLOT slot, const tarselw::Dialog &dialog) {
      ShowWindow(slot, dialog);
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
    LPSLOT slot = board_.Open(line, caller);
    // The message's UserID is signed.
    const auto user_id = static_cast<std::int32_t>(caller.ID);
    const OnLine arrived{line, slot,
                         broadcast::MakeRecord(next_multi_id_++, user_id, line,
                                               caller.First, caller.Middle,
                                               caller.Last, caller.Handle)};
    out_ << "line " << line << ": " << TerminalText(CallerText(caller))
         << " calls (user " << user_id << ", MultiID " << arrived.record.MultiID
         << ")\n";

    char title[PLUG_TITLE_BUFFER_SIZE] = {};
    const unsigned type = Traced("PLUGTYPE(" + SlotText(line) + ", title)",
                                 [&] { return board_.PLUGTYPE(slot, title); });
    End(std::to_string(type) + ", title " +
        tarselw::QuotedText(
            std::string_view(title, ::strnlen(title, sizeof title))));

    const std::vector<std::uint8_t> enter =
        broadcast::EnterMessage(arrived.record);
    for (const OnLine &other : on_) {
      Send(other, enter);
    }
    std::vector<TsBroadEnter> here;
    for (const OnLine &other : on_) {
      here.push_back(other.record);
    }
    // A host with more callers than one message holds sends several.
    std::size_t sent = 0;
    do {
      const std::size_t n =
          std::min(here.size() - sent, broadcast::kMaxAllHereRecords);
      Send(arrived,
           broadcast::AllHereMessage(std::span(here).subspan(sent, n)));
      sent += n;
    } while (sent < here.size());

    const unsigned result = Traced("PLUGPROCESS(" + SlotText(line) + ")",
                                   [&] { return board_.PLUGPROCESS(slot); });
    End(std::to_string(result));
    if (options_.after_process) {
      options_.after_process(line, board_.Caption(slot));
    }
    on_.push_back(arrived);
  }

  void HangUp(std::uint16_t line) {
    const auto it =
        std::find_if(on_.begin(), on_.end(),
                     [line](const OnLine &o) { return o.line == line; });
    if (it == on_.end()) {
      return;
    }
    const OnLine leaving = *it;
    on_.erase(it);
    out_ << "line " << line << ": hangs up\n";
    const std::vector<std::uint8_t> leave =
        broadcast::LeaveMessage(leaving.record);
    for (const OnLine &other : on_) {
      Send(other, leave);
    }
    Traced("PLUGDESTROY(" + SlotText(line) + ")", [&] {
      board_.PLUGDESTROY(leaving.slot);
      return 0;
    });
    End({});
    board_.Close(leaving.slot);
  }

  void Finish() {
    while (!on_.empty()) {
      HangUp(on_.front().line);
    }
    const int result = Traced("WEP(0)", [&] { return board_.End(); });
    End(std::to_string(result));
  }

private:
  struct OnLine {
    std::uint16_t line;
    LPSLOT slot;
    TsBroadEnter record;
  };

  // The message goes in a heap buffer of exactly its length, as a host
  // would pass it.
  void Send(const OnLine &to, const std::vector<std::uint8_t> &message) {
    std::vector<std::uint8_t> buffer(message);
    // A full board sends hundreds of messages a call: their text is made
    // only for a trace.
    if (!options_.trace) {
      board_.PLUGBROADCAST(to.slot, buffer.data(),
                           static_cast<std::uint16_t>(buffer.size()));
      return;
    }
    const std::vector<std::string> lines = MessageLines(message);
    const unsigned result =
        Traced("PLUGBROADCAST(" + SlotText(to.line) + ", " + lines[0] +
                   ", len=" + std::to_string(buffer.size()) + ")",
               [&] {
                 for (std::size_t i = 1; i < lines.size(); ++i) {
                   out_ << "        " << lines[i] << '\n';
                 }
                 return board_.PLUGBROADCAST(
                     to.slot, buffer.data(),
                     static_cast<std::uint16_t>(buffer.size()));
               });
    End(std::to_string(result));
  }

  void ShowWindow(LPSLOT slot, const tarselw::Dialog &dialog) {
    out_ << "line " << board_.Line(slot) << ": shows a window\n";
    for (const std::string &text : WindowText(dialog)) {
      out_ << text << '\n';
    }
  }

  const SessionOptions &options_;
  std::ostream &out_;
  StandInBoard board_;
  std::vector<OnLine> on_; // in order of arrival
  std::int32_t next_multi_id_ = 1;
};

} // namespace

void RunSession(const PluginModule &module,
                const std::vector<SessionEvent> &events,
                const SessionOptions &options, std::ostream &out) {
  out << "module " << TerminalText(module.Path()) << '\n';
  Session session(module, options, out);
  session.Start();
  for (const SessionEvent &event : events) {
    if (event.kind == SessionEvent::Kind::kCall) {
      session.Call(event.line, event.caller);
    } else {
      session.HangUp(event.line);
    }
  }
  session.Finish();
}

} // namespace hosting
