// Callers arriving on slots and hanging up, with the broadcasts a real host
// would send.
#include "tools/hosting/session.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <span>
#include <string>

#include "callcounter/count_not_saved.h"
#include "framework/broadcast_builder.h"
#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/broadcast_messages.h"
#include "tools/hosting/terminal_text.h"
#include "tools/hosting/window_text.h"

namespace hosting {
namespace {

std::string SlotText(std::uint16_t line) { return "#" + std::to_string(line); }

std::string CallerText(const Caller &caller) {
  std::string name;
  for (const std::string *part :
       {&caller.first, &caller.middle, &caller.last}) {
    if (!part->empty()) {
      name += (name.empty() ? "" : " ") + *part;
    }
  }
  if (!caller.handle.empty()) {
    name += name.empty() ? caller.handle : " (" + caller.handle + ")";
  }
  return name.empty() ? "a caller" : name;
}

class Session {
public:
  Session(const EntryPoints &entry, const SessionOptions &options,
          std::ostream &out)
      : e_(entry), options_(options), out_(out),
        host_(tarselw::Host::Instance()) {
    host_.Reset();
    host_.SetRecording(false);
    host_.Board() = options.board;
    if (options.clock) {
      host_.SetClock(*options.clock);
    }
    // Without a trace no service call is watched, so none is put in words.
    if (options_.trace) {
      host_.OnServiceCall([this](const tarselw::ServiceCall &call) {
        out_ << "      " << TerminalText(call.Text()) << '\n';
      });
    }
    host_.OnExecDialog([this](LPSLOT slot, const tarselw::Dialog &dialog) {
      ShowWindow(slot, dialog);
    });
  }

  ~Session() { host_.Reset(); }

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
    char cmdline[] = "";
    const int result = Traced("LIBMAIN(null, 0, 0, \"\")", [&] {
      return e_.LIBMAIN(nullptr, 0, 0, cmdline);
    });
    End(std::to_string(result));
  }

  void Call(std::uint16_t line, const Caller &caller) {
    LPSLOT slot = host_.OpenSlot(line);
    lines_[slot] = line;
    tarselw::UserRecord &user = host_.User(slot);
    user.First = caller.first;
    user.Middle = caller.middle;
    user.Last = caller.last;
    user.Handle = caller.handle;
    user.ID = static_cast<std::uint32_t>(caller.user_id);
    const OnLine arrived{line, slot,
                         broadcast::MakeRecord(next_multi_id_++, caller.user_id,
                                               line, caller.first,
                                               caller.middle, caller.last,
                                               caller.handle)};
    out_ << "line " << line << ": " << TerminalText(CallerText(caller))
         << " calls (user " << caller.user_id << ", MultiID "
         << arrived.record.MultiID << ")\n";

    char title[PLUG_TITLE_BUFFER_SIZE] = {};
    const unsigned type = Traced("PLUGTYPE(" + SlotText(line) + ", title)",
                                 [&] { return e_.PLUGTYPE(slot, title); });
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
                                   [&] { return e_.PLUGPROCESS(slot); });
    End(std::to_string(result));
    // The call counter says on the slot's caption when a count was not
    // saved; the session's status says so too.
    const std::string caption = host_.Caption(slot);
    if (const std::size_t at = caption.find(kCountNotSaved);
        at != std::string::npos) {
      out_ << "line " << line << ": the count was not saved: "
           << TerminalText(caption.substr(
                  at + std::char_traits<char>::length(kCountNotSaved)))
           << '\n';
      count_not_saved_ = true;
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
      e_.PLUGDESTROY(leaving.slot);
      return 0;
    });
    End({});
    host_.CloseSlot(leaving.slot);
    lines_.erase(leaving.slot);
  }

  void Finish() {
    while (!on_.empty()) {
      HangUp(on_.front().line);
    }
    const int result = Traced("WEP(0)", [&] { return e_.WEP(0); });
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
      e_.PLUGBROADCAST(to.slot, buffer.data(),
                       static_cast<std::uint16_t>(buffer.size()));
      return;
    }
    const std::vector<std::string> lines = MessageLines(message);
    const unsigned result = Traced(
        "PLUGBROADCAST(" + SlotText(to.line) + ", " + lines[0] +
            ", len=" + std::to_string(buffer.size()) + ")",
        [&] {
          for (std::size_t i = 1; i < lines.size(); ++i) {
            out_ << "        " << lines[i] << '\n';
          }
          return e_.PLUGBROADCAST(to.slot, buffer.data(),
                                  static_cast<std::uint16_t>(buffer.size()));
        });
    End(std::to_string(result));
  }

  void ShowWindow(LPSLOT slot, const tarselw::Dialog &dialog) {
    const auto line = lines_.find(slot);
    out_ << "line " << (line != lines_.end() ? line->second : 0)
         << ": shows a window\n";
    for (const std::string &text : WindowText(dialog)) {
      out_ << text << '\n';
    }
  }

  const EntryPoints &e_;
  const SessionOptions &options_;
  std::ostream &out_;
  tarselw::Host &host_;
  std::vector<OnLine> on_; // in order of arrival
  std::map<LPSLOT, std::uint16_t> lines_;
  std::int32_t next_multi_id_ = 1;

public:
  bool count_not_saved_ = false;
};

} // namespace

int RunSession(const PluginModule &module,
               const std::vector<SessionEvent> &events,
               const SessionOptions &options, std::ostream &out) {
  out << "module " << TerminalText(module.Path()) << '\n';
  Session session(module.Entry(), options, out);
  session.Start();
  for (const SessionEvent &event : events) {
    if (event.kind == SessionEvent::Kind::kCall) {
      session.Call(event.line, event.caller);
    } else {
      session.HangUp(event.line);
    }
  }
  session.Finish();
  // 4: the callers got their windows, but a count was not saved.
  return session.count_not_saved_ ? 4 : 0;
}

} // namespace hosting
