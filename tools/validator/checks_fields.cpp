// The caller's fields and the board's settings at their limits: every text
// as long as any limit lets the host write (so a getter writes exactly as
// many characters as it is asked for, and a NUL), every number at its
// largest, through PLUGTYPE, PLUGPROCESS and the other requests of a slot,
// and through every path of presses the windows they show offer.
//
// A module that asks for more than its buffer holds overruns it.  On the
// instrumented copy the sanitizer sees the write and the check names the
// getter and its limit; on the module itself only a crash shows.
#include <cstring>
#include <string>
#include <vector>

#include "framework/entry_points.h"
#include "tools/validator/broadcast_bytes.h"
#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"
#include "tools/validator/slot_requests.h"
#include "tools/validator/window_presses.h"

namespace validator {
namespace {

constexpr std::uint16_t kSlot = 5;
// The largest limit a getter can give: a text this long is cut by every
// limit, never by its own end.
constexpr std::size_t kLongest = 0xFFFF;

// "First.First.First..." for the field First: a text that says where it
// came from, wherever a module shows or stores part of it.
std::string Text(const char *field) {
  const std::string unit = std::string(field) + ".";
  std::string text;
  text.reserve(kLongest);
  while (text.size() < kLongest) {
    text += unit;
  }
  text.resize(kLongest);
  return text;
}

void FillToTheLimits(hosting::StandInBoard &stand_in, LPSLOT slot) {
  tarselw::UserRecord &user = stand_in.Caller(slot);
#define VENTRIK_TEXT(get_ord, set_ord, Field) user.Field = Text(#Field);
  TS_USER_TEXT_FIELDS(VENTRIK_TEXT)
#undef VENTRIK_TEXT
#define VENTRIK_NUMBER(get_ord, set_ord, Field, bits)                          \
  user.Field = static_cast<std::uint##bits##_t>(~0u);
  TS_USER_NUMBER_FIELDS(VENTRIK_NUMBER)
#undef VENTRIK_NUMBER
#define VENTRIK_READONLY(ord, Field, bits)                                     \
  user.Field = static_cast<std::uint##bits##_t>(~0u);
  TS_USER_READONLY_NUMBERS(VENTRIK_READONLY)
#undef VENTRIK_READONLY
#define VENTRIK_DATE(ord, Field) user.Field = ~0u;
  TS_USER_DATE_FIELDS(VENTRIK_DATE)
#undef VENTRIK_DATE
  tarselw::BoardSettings &board = stand_in.Settings();
#define VENTRIK_SYS_TEXT(ord, Setting) board.Setting = Text(#Setting);
  TS_SYS_TEXT_SETTINGS(VENTRIK_SYS_TEXT)
#undef VENTRIK_SYS_TEXT
#define VENTRIK_SYS_NUMBER(ord, Setting, bits)                                 \
  board.Setting = static_cast<std::uint##bits##_t>(~0u);
  TS_SYS_NUMBER_SETTINGS(VENTRIK_SYS_NUMBER)
#undef VENTRIK_SYS_NUMBER
  // The latest date the host's clock holds.
  stand_in.SetClock(~0u);
}

// "TsGetUserFirst(limit 60)" for a call that writes a text, else empty.
std::string TextCall(const tarselw::ServiceCall &call) {
  for (const std::string &arg : call.args) {
    if (arg.starts_with("limit=")) {
      return call.service + "(limit " + arg.substr(6) + ")";
    }
  }
  return {};
}

// A user on another line whose names fill their fields.
std::vector<std::uint8_t> FullEnter() {
  TsBroadEnter user{};
  user.MultiID = 7;
  user.UserID = 4242;
  user.Slot = kSlot + 1;
  for (auto *name : {user.First, user.Middle, user.Last, user.Handle}) {
    std::memset(name, 'N', sizeof user.First);
  }
  // Each ends with its NUL in its last byte.
  user.First[sizeof user.First - 1] = '\0';
  user.Middle[sizeof user.Middle - 1] = '\0';
  user.Last[sizeof user.Last - 1] = '\0';
  user.Handle[sizeof user.Handle - 1] = '\0';
  return EnterMessage(user);
}

} // namespace

void CheckFieldLimits(CheckRun &run) {
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  const CheckContext &context = run.Context();
  if (context.instrumented) {
    run.Note("ran the instrumented copy " + context.module_path);
  } else {
    run.Note("no instrumented copy (NAME.checked.so beside the module, or "
             "--checked FILE): a write past a buffer that does not crash "
             "the module goes unseen");
  }
  LPSLOT slot = module.OpenSlot(kSlot);
  FillToTheLimits(module.Board(), slot);
  std::string request;
  module.WatchCalls([&](const tarselw::ServiceCall &call) {
    if (const std::string text = TextCall(call); !text.empty()) {
      run.Step(text + " during " + request);
    }
  });
  WindowPresses presses(
      module, slot,
      [&](const std::string &name) {
        request = name;
        run.Step(name);
      },
      nullptr);
  const hosting::StandInBoard &e = module.Board();
  presses.Make("PLUGTYPE", [&] { module.Create(slot, ""); });
  const SlotRequests every(e, slot, FullEnter(), 4242);
  std::vector<Request> requests = every.List();
  requests.push_back({"PLUGPROCESS, again", [&] { e.PLUGPROCESS(slot); }});
  const int paths = presses.MakeAndFollow(requests);
  presses.Make("PLUGDESTROY", [&] { e.PLUGDESTROY(slot); });
  module.WatchCalls(nullptr);
  run.Note(PathsPressed(paths));
}

} // namespace validator
