// A seeded stream of random broadcasts, commands and received messages,
// and now and then a PLUGPROCESS with the caller's fields and the board's
// texts of random contents and lengths, its window answered with a press
// the inputs choose (and the windows that press shows, to the bound).
//
// The inputs follow the broadcast layout often enough to reach the list
// handling (whole records, MultiIDs from a small pool so leaves find their
// entries, this slot's own user now and then) and break it often enough to
// test the edges: cut short, padded, wrong counts, names without a NUL.
// Each input ends where an inaccessible page begins.  The same
// seed gives the same inputs, so a failure replays with --seed.
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/validator/broadcast_bytes.h"
#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"
#include "tools/validator/guarded_buffer.h"
#include "tools/validator/limits.h"
#include "tools/validator/window_presses.h"

namespace validator {
namespace {

constexpr std::uint16_t kOwnSlot = 3;
constexpr std::uint16_t kOtherSlot = 4;
constexpr std::size_t kMaxLen = 0xFFFF;

class Inputs {
public:
  explicit Inputs(std::uint64_t seed) : random_(seed) {}

  // A value in [0, n); the engine's raw output, so a seed means the same
  // inputs with every standard library.
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  bool OneIn(std::uint64_t n) { return Below(n) == 0; }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(random_()); }

  std::vector<std::uint8_t> Bytes(std::size_t n) {
    std::vector<std::uint8_t> out(n);
    for (auto &b : out) {
      b = Byte();
    }
    return out;
  }

  TsBroadEnter User() {
    TsBroadEnter user{};
    user.MultiID = static_cast<std::int32_t>(OneIn(8) ? random_() : Below(16));
    const bool own = OneIn(4);
    user.Slot = own ? kOwnSlot : Byte();
    user.UserID = static_cast<std::int32_t>(
        own || OneIn(4) ? ModuleUserId(kOwnSlot) : random_());
    Name(user.First, sizeof user.First);
    Name(user.Middle, sizeof user.Middle);
    Name(user.Last, sizeof user.Last);
    Name(user.Handle, sizeof user.Handle);
    return user;
  }

  std::vector<std::uint8_t> Broadcast() {
    std::vector<std::uint8_t> message;
    const std::uint8_t code =
        OneIn(8) ? Byte() : static_cast<std::uint8_t>(1 + Below(3));
    if (code == kAllHere) {
      std::vector<TsBroadEnter> users(OneIn(20) ? Below(600) : Below(6));
      for (auto &user : users) {
        user = User();
      }
      message = AllHereMessage(users);
      if (OneIn(10)) { // a count that does not match the records
        message[1] = Byte();
        message[2] = OneIn(2) ? 0 : Byte();
      }
    } else if (code == kEnter) {
      message = EnterMessage(User());
    } else if (code == kLeave) {
      message = LeaveMessage(User().MultiID);
    } else {
      message = Bytes(Below(300));
      if (message.empty()) {
        message.push_back(0);
      }
      message[0] = code;
    }
    if (message.size() > kMaxLen) {
      message.resize(kMaxLen);
    }
    switch (Below(4)) {
    case 0: // cut short
      message.resize(Below(message.size() + 1));
      break;
    case 1: { // trailing bytes
      const std::vector<std::uint8_t> tail = Bytes(Below(64));
      message.insert(message.end(), tail.begin(), tail.end());
      message.resize(std::min(message.size(), kMaxLen));
      break;
    }
    default: // whole
      break;
    }
    return message;
  }

  std::vector<std::uint8_t> Payload() {
    if (OneIn(8)) {
      return {};
    }
    return Bytes(OneIn(50) ? Below(kMaxLen + 1) : Below(300));
  }

  std::uint32_t Sender() { return static_cast<std::uint32_t>(random_()); }

  // A field's text: empty, short and printable, longer and of any byte
  // but NUL, or now and then far longer than any field.
  std::string FieldText() {
    const std::uint64_t kind = Below(16);
    const std::size_t length = kind == 0   ? 0
                               : kind < 8  ? Below(40)
                               : kind < 15 ? Below(300)
                                           : Below(kMaxLen + 1);
    std::string text(length, ' ');
    for (char &c : text) {
      c = kind < 8 ? static_cast<char>(' ' + Below(95))
                   : static_cast<char>(1 + Below(255));
    }
    return text;
  }

  static std::uint32_t ModuleUserId(std::uint16_t slot) { return 1000u + slot; }

private:
  // A printable name, an empty one, or bytes with no NUL at all.
  void Name(char *field, std::size_t size) {
    const std::uint64_t kind = Below(4);
    for (std::size_t i = 0; i < size; ++i) {
      field[i] = kind == 0 ? static_cast<char>(Byte())
                           : static_cast<char>('a' + Below(26));
    }
    if (kind == 1) {
      field[0] = '\0';
    } else if (kind >= 2) {
      field[Below(size)] = '\0';
    }
  }

  std::mt19937_64 random_;
};

// `text` as one word for a POSIX shell.
std::string ShellWord(const std::string &text) {
  if (!text.empty() && text.find_first_not_of(
                           "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU"
                           "VWXYZ0123456789_-+=./:,@%") == std::string::npos) {
    return text;
  }
  std::string out = "'";
  for (char c : text) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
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

// New texts for every field of the caller on `slot` and every text
// setting of the board.
void ShuffleFields(hosting::StandInBoard &stand_in, LPSLOT slot,
                   Inputs &inputs) {
  tarselw::UserRecord &user = stand_in.Caller(slot);
#define VENTRIK_TEXT(get_ord, set_ord, Field) user.Field = inputs.FieldText();
  TS_USER_TEXT_FIELDS(VENTRIK_TEXT)
#undef VENTRIK_TEXT
  tarselw::BoardSettings &board = stand_in.Settings();
#define VENTRIK_SYS_TEXT(ord, Setting) board.Setting = inputs.FieldText();
  TS_SYS_TEXT_SETTINGS(VENTRIK_SYS_TEXT)
#undef VENTRIK_SYS_TEXT
}

void Fuzz(CheckRun &run, const char *check, int count, int recreate_one_in,
          int process_one_in) {
  const std::uint64_t seed = run.Context().seed;
  run.Note("seed " + std::to_string(seed) + "; replay with: ventrik-host " +
           "validate " + ShellWord(run.Context().module_name) + " --check " +
           check + " --seed " + std::to_string(seed));
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  const hosting::StandInBoard &e = module.Board();
  // A long run would fill the host's record; the tally still counts.
  module.Board().Host().SetRecording(false);
  LPSLOT slots[2] = {module.OpenSlot(kOwnSlot), module.OpenSlot(kOtherSlot)};
  for (LPSLOT slot : slots) {
    module.Create(slot);
  }

  // One buffer for every input, each placed to end at its guard page: a
  // mapping per input would cost more than the input.
  GuardedBuffer arena(kMaxLen);
  Inputs inputs(seed);
  int broadcasts = 0, commands = 0, receives = 0, recreated = 0, processes = 0;
  // While a PLUGPROCESS runs, each text the host writes is a step of its
  // own, so a write past the module's buffer is named by its getter.
  std::string in_process;
  module.WatchCalls([&](const tarselw::ServiceCall &call) {
    if (!in_process.empty()) {
      if (const std::string text = TextCall(call); !text.empty()) {
        run.Step(text + " during " + in_process);
      }
    }
  });
  // A window a PLUGPROCESS shows is answered as a caller might, a press
  // the inputs choose at each window, so its buttons' paths meet random
  // fields too.
  WindowPresses presses(
      module, slots[0],
      [&](const std::string &name) {
        in_process = name;
        run.Step(name);
      },
      nullptr);
  int pressed = 0;
  for (int i = 1; i <= count; ++i) {
    LPSLOT slot = slots[inputs.Below(4) == 0 ? 1 : 0];
    const std::string number = "input " + std::to_string(i) + ": ";
    if (recreate_one_in > 0 && inputs.OneIn(recreate_one_in)) {
      run.Step(number + "PLUGDESTROY and PLUGTYPE");
      e.PLUGDESTROY(slot);
      module.Create(slot, "");
      ++recreated;
      continue;
    }
    if (inputs.OneIn(process_one_in)) {
      ShuffleFields(module.Board(), slots[0], inputs);
      const std::string process =
          number + "PLUGPROCESS with fields of random texts";
      if (const std::optional<tarselw::Dialog> window =
              presses.Make(process, [&] { e.PLUGPROCESS(slots[0]); })) {
        pressed += presses.PressOne(process, *window, [&](std::size_t n) {
          return static_cast<std::size_t>(inputs.Below(n));
        });
      }
      in_process.clear();
      ++processes;
      continue;
    }
    const std::uint64_t kind = inputs.Below(10);
    std::vector<std::uint8_t> bytes;
    std::uint32_t sender = 0;
    if (kind < 6) {
      bytes = inputs.Broadcast();
    } else {
      bytes = inputs.Payload();
      sender = inputs.Sender();
    }
    const bool null = bytes.empty() && inputs.OneIn(2);
    std::uint8_t *held = arena.data() + arena.size() - bytes.size();
    if (!bytes.empty()) {
      std::memcpy(held, bytes.data(), bytes.size());
    }
    std::uint8_t *data = null ? nullptr : held;
    const auto len = static_cast<std::uint16_t>(bytes.size());
    const std::string shape =
        "len " + std::to_string(len) +
        (bytes.empty() ? "" : ", first byte " + std::to_string(bytes[0]));
    if (kind < 6) {
      run.Step(number + "PLUGBROADCAST, " + shape);
      e.PLUGBROADCAST(slot, data, len);
      ++broadcasts;
    } else if (kind < 8) {
      run.Step(number + "PLUGCOMMAND, " + shape);
      e.PLUGCOMMAND(slot, data, len);
      ++commands;
    } else {
      run.Step(number + "PLUGRECEIVE, " + shape);
      e.PLUGRECEIVE(slot, data, len, sender);
      ++receives;
    }
  }
  module.WatchCalls(nullptr);
  run.Note(std::to_string(broadcasts) + " broadcasts, " +
           std::to_string(commands) + " commands, " + std::to_string(receives) +
           " received messages, " + std::to_string(processes) +
           " PLUGPROCESS with random fields, " + std::to_string(pressed) +
           " presses of their windows, " + std::to_string(recreated) +
           " objects recreated");
  for (LPSLOT slot : slots) {
    run.Step("PLUGDESTROY");
    e.PLUGDESTROY(slot);
  }
}

} // namespace

void CheckFuzz(CheckRun &run) {
  Fuzz(run, "fuzz", kFuzzInputs, 0, kFuzzProcessOneIn);
}

void CheckFuzzThorough(CheckRun &run) {
  Fuzz(run, "fuzz-thorough", kThoroughFuzzInputs, kThoroughFuzzRecreateOneIn,
       kThoroughFuzzProcessOneIn);
}

} // namespace validator
