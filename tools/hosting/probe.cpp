// One call of every entry point, with its result printed beside it.
#include "tools/hosting/probe.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

#include "tools/hosting/broadcast_messages.h"
#include "tools/hosting/entry_point_id.h"
#include "tools/hosting/json_output.h"
#include "tools/hosting/terminal_text.h"

namespace hosting {
namespace {

struct Probe {
  StandInBoard &board;
  const tarselw::UserRecord &caller;
  LPSLOT slot = nullptr; // the caller's, from the arrival to the hang-up
  std::ostream &out;
  nlohmann::json *json = nullptr;

  template <class Result>
  void Line(const std::string &call, const Result &result) {
    // The result goes through a stream here too, so both forms carry the same characters.
    if (json != nullptr) {
      std::ostringstream text;
      text << result;
      (*json)["calls"].push_back(
          {{"call", JsonText(call)}, {"result", JsonText(text.str())}});
      return;
    }
    out << std::left << std::setw(44) << call << " -> " << result << '\n';
  }
  // For entry points that return nothing: the JSON entry has no "result" and the text line no
  // arrow.
  void Line(const std::string &call) {
    if (json != nullptr) {
      (*json)["calls"].push_back({{"call", JsonText(call)}});
      return;
    }
    out << call << '\n';
  }
};

// Each entry point's call.  The primary template has no body, so a row
// added to the list does not compile until it has its call here.
template <EntryPointId> void Call(Probe &) = delete;

template <> void Call<EntryPointId::LIBMAIN>(Probe &p) {
  p.Line("LIBMAIN(null, 0, 0, \"\")", p.board.Start());
}
template <> void Call<EntryPointId::WEP>(Probe &p) {
  p.Line("WEP(0)", p.board.End());
}
// The caller arrives and hangs up as in every call (stand_in_board.h):
// Arrive's PLUGTYPE and HangUp's PLUGDESTROY are told by the board's steps.
template <> void Call<EntryPointId::PLUGTYPE>(Probe &p) {
  p.slot = p.board.Arrive(1, p.caller).slot;
}
template <> void Call<EntryPointId::PLUGPROCESS>(Probe &p) {
  p.Line("PLUGPROCESS(slot)", p.board.PLUGPROCESS(p.slot));
}
template <> void Call<EntryPointId::PLUGDESTROY>(Probe &p) {
  p.board.HangUp(p.slot);
}

// The steps of the arrival and the hang-up: PLUGTYPE and PLUGDESTROY as
// lines of their own, the announcement the new object gets (an all-here
// of nobody) beside them, apart from the probe's own PLUGBROADCAST.
unsigned Told(Probe &p, const BoardStep &step, const TakeStep &take) {
  switch (step.kind) {
  case BoardStep::Kind::kType: {
    const unsigned type = take();
    // Module texts in quotes and escaped: they come from outside.
    p.Line("PLUGTYPE(slot, title)",
           std::to_string(type) + ", title " +
               tarselw::QuotedText(std::string_view(
                   step.title, ::strnlen(step.title, PLUG_TITLE_BUFFER_SIZE))) +
               ", caption " + tarselw::QuotedText(p.board.Caption(step.slot)));
    return type;
  }
  case BoardStep::Kind::kBroadcast: {
    const unsigned result = take();
    const std::string call =
        "PLUGBROADCAST(slot, " + MessageLines(step.message)[0] + ")";
    if (p.json != nullptr) {
      (*p.json)["announced"].push_back(
          {{"call", JsonText(call)}, {"result", result}});
    } else {
      p.Line("  announced: " + call, result);
    }
    return result;
  }
  case BoardStep::Kind::kDestroy:
    take();
    p.Line("PLUGDESTROY(slot)");
    return 0;
  default:
    return take();
  }
}
template <> void Call<EntryPointId::PLUGUNIQUE>(Probe &p) {
  char out[PLUG_TITLE_BUFFER_SIZE] = {};
  p.Line("PLUGUNIQUE(slot, \"\", buffer)", p.board.PLUGUNIQUE(p.slot, "", out));
}
template <> void Call<EntryPointId::PLUGDIALOG>(Probe &p) {
  p.Line("PLUGDIALOG(slot, 0)", p.board.PLUGDIALOG(p.slot, 0));
}
template <> void Call<EntryPointId::PLUGBUTTON>(Probe &p) {
  p.Line("PLUGBUTTON(slot, 1)", p.board.PLUGBUTTON(p.slot, 1));
}
template <> void Call<EntryPointId::PLUGDATA>(Probe &p) {
  p.Line("PLUGDATA(slot, 0, null)", p.board.PLUGDATA(p.slot, 0, nullptr));
}
template <> void Call<EntryPointId::PLUGMOUSE>(Probe &p) {
  p.Line("PLUGMOUSE(slot, 0, 0, 0)", p.board.PLUGMOUSE(p.slot, 0, 0, 0));
}
template <> void Call<EntryPointId::PLUGDLLSIZE>(Probe &p) {
  p.Line("PLUGDLLSIZE(slot)", p.board.PLUGDLLSIZE(p.slot));
}
template <> void Call<EntryPointId::PLUGNEXTDLL>(Probe &p) {
  char name[PLUG_TITLE_BUFFER_SIZE] = {};
  char dest[PLUG_TITLE_BUFFER_SIZE] = {};
  p.Line("PLUGNEXTDLL(slot, name, 255, dest, 255)",
         p.board.PLUGNEXTDLL(p.slot, name, 255, dest, 255));
}
template <> void Call<EntryPointId::PLUGDLLVERIFY>(Probe &p) {
  char company[PLUG_VERIFY_BUFFER_SIZE] = {};
  char intern[PLUG_VERIFY_BUFFER_SIZE] = {};
  char ver[PLUG_VERIFY_BUFFER_SIZE] = {};
  char descript[PLUG_VERIFY_BUFFER_SIZE] = {};
  p.Line("PLUGDLLVERIFY(slot, 1, null, ...)",
         p.board.PLUGDLLVERIFY(p.slot, 1, nullptr, company, intern, ver,
                               descript));
}
template <> void Call<EntryPointId::PLUGCOMMAND>(Probe &p) {
  std::uint8_t bytes[1] = {0};
  p.Line("PLUGCOMMAND(slot, bytes, 0)", p.board.PLUGCOMMAND(p.slot, bytes, 0));
}
template <> void Call<EntryPointId::PLUGBROADCAST>(Probe &p) {
  std::uint8_t bytes[1] = {0};
  p.Line("PLUGBROADCAST(slot, bytes, 0)",
         p.board.PLUGBROADCAST(p.slot, bytes, 0));
}
template <> void Call<EntryPointId::PLUGACTIVATE>(Probe &p) {
  p.board.PLUGACTIVATE(p.slot, 1);
  p.Line("PLUGACTIVATE(slot, 1)");
}
template <> void Call<EntryPointId::PLUGPAINT>(Probe &p) {
  RECT rect{0, 0, 80, 25};
  p.board.PLUGPAINT(p.slot, nullptr, 0, &rect);
  p.Line("PLUGPAINT(slot, null, 0, {0, 0, 80, 25})");
}
template <> void Call<EntryPointId::PLUGRESIZE>(Probe &p) {
  p.board.PLUGRESIZE(p.slot, 80, 25);
  p.Line("PLUGRESIZE(slot, 80, 25)");
}
template <> void Call<EntryPointId::PLUGRECEIVE>(Probe &p) {
  std::uint8_t bytes[1] = {0};
  p.Line("PLUGRECEIVE(slot, bytes, 0, 0)",
         p.board.PLUGRECEIVE(p.slot, bytes, 0, 0));
}

// The list expands to one case per entry point, so a new row gets its case here without an edit to
// the switch.
void CallOne(EntryPointId id, Probe &p) {
  switch (id) {
#define VENTRIK_PROBE_CALL(ordinal, name, result, parameters, neutral)         \
  case EntryPointId::name:                                                     \
    Call<EntryPointId::name>(p);                                               \
    break;
    PLUG_ENTRY_POINT_LIST(VENTRIK_PROBE_CALL)
#undef VENTRIK_PROBE_CALL
  }
}

// Where an entry point comes in a slot's life: the module starts, the
// object is made, the rest in the list's order, and the call is processed
// before the object goes and the module ends.
int Stage(EntryPointId id) {
  switch (id) {
  case EntryPointId::LIBMAIN:
    return 0;
  case EntryPointId::PLUGTYPE:
    return 1;
  // After stage 2, so the entry points in the default case are called before the call is
  // processed.
  case EntryPointId::PLUGPROCESS:
    return 3;
  case EntryPointId::PLUGDESTROY:
    return 4;
  case EntryPointId::WEP:
    return 5;
  default:
    return 2;
  }
}

} // namespace

void RunProbe(const PluginModule &module, const BoardSetup &board,
              const tarselw::UserRecord &caller, std::ostream &out,
              nlohmann::json *json) {
  StandInBoard stand_in(module, board);
  Probe p{stand_in, caller, nullptr, out, json};
  stand_in.AroundSteps([&p](const BoardStep &step, const TakeStep &take) {
    return Told(p, step, take);
  });
  if (json != nullptr) {
    *json = {{"module", JsonText(module.Path())},
             {"line", 1},
             {"calls", nlohmann::json::array()},
             {"announced", nlohmann::json::array()},
             {"windows", nlohmann::json::array()}};
    stand_in.OnWindow([json](LPSLOT, const tarselw::Dialog &window) {
      (*json)["windows"].push_back(JsonWindow(window));
    });
  } else {
    out << "module " << TerminalText(module.Path()) << ", slot 1\n";
  }
  auto order = kEntryPointIds;
  std::stable_sort(
      order.begin(), order.end(),
      [](EntryPointId a, EntryPointId b) { return Stage(a) < Stage(b); });
  for (const EntryPointId id : order) {
    if (json != nullptr && id == EntryPointId::PLUGDESTROY) {
      (*json)["caption"] = JsonText(stand_in.Caption(p.slot));
    }
    CallOne(id, p);
  }
}

} // namespace hosting
