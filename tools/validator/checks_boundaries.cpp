// Every forwarding entry point with the values at the edges of its
// parameters.  Byte and text buffers end at an inaccessible page, so a
// read or write past the length the host gave crashes the check.
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tools/hosting/entry_point_id.h"
#include "tools/validator/broadcast_bytes.h"
#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"
#include "tools/validator/guarded_buffer.h"
#include "tools/validator/watched_buffer.h"

namespace validator {
namespace {

// Builds a list of named calls, each a closure that makes its own buffers and invokes one entry
// point with edge values, and then runs the whole list on a slot with an object and on one
// without. AddEdges supplies the calls for each entry point, with Add, AddByteEdges and NextDll as
// the helpers that shape them. Most calls are judged only by whether the module survives them;
// PLUGNEXTDLL's also inspect what was written. Each call's text is announced as the step before it
// runs, so a crash names the exact arguments.
constexpr std::uint16_t kLargest = 0xFFFF;

std::unique_ptr<GuardedBuffer> Filled(std::size_t size, std::uint8_t value) {
  auto buffer = std::make_unique<GuardedBuffer>(size);
  std::memset(buffer->data(), value, size);
  return buffer;
}

// The buffer is `size` bytes long, not as long as the message, so a message cut short ends right
// at the inaccessible page. The smaller of the two lengths is copied, which keeps the copy inside
// both the vector and the buffer.
std::unique_ptr<GuardedBuffer> Holding(const std::vector<std::uint8_t> &bytes,
                                       std::size_t size) {
  auto buffer = std::make_unique<GuardedBuffer>(size);
  std::memcpy(buffer->data(), bytes.data(), std::min(size, bytes.size()));
  return buffer;
}

// The lengths passed to the module are 16 bits wide, so buffers measured here must not exceed
// 65535 bytes; a larger size would wrap, 65536 becoming 0.
std::uint16_t Len(const std::unique_ptr<GuardedBuffer> &buffer) {
  return static_cast<std::uint16_t>(buffer->size());
}

struct Call {
  std::string what;
  std::function<void(CheckRun &, const hosting::StandInBoard &, LPSLOT)> invoke;
};

// A whole record whose names have no NUL anywhere.
std::vector<std::uint8_t> UnterminatedEnter() {
  // Every byte is 'x' except the code in front, so reading a name as a C string meets no
  // terminator and runs on to the end of the buffer.
  std::vector<std::uint8_t> message(1 + sizeof(TsBroadEnter), 'x');
  message[0] = kEnter;
  return message;
}

// PLUGNEXTDLL with a `limit`-byte name holding "" and a `dlim`-byte
// destination; a destination it changed must hold a NUL within dlim.
Call NextDll(std::uint16_t limit, std::uint16_t dlim) {
  return {"PLUGNEXTDLL(slot, name, " + std::to_string(limit) + ", dest, " +
              std::to_string(dlim) + ")",
          [limit, dlim](CheckRun &run, const hosting::StandInBoard &e,
                        LPSLOT slot) {
            GuardedBuffer name(limit == 0 ? 1 : limit);
            GuardedBuffer dest(dlim);
            std::memset(dest.chars(), kUntouched, dlim);
            e.PLUGNEXTDLL(slot, name.chars(), limit, dest.chars(), dlim);
            bool touched = false, terminated = false;
            for (std::size_t i = 0; i < dlim; ++i) {
              touched = touched || dest.chars()[i] != kUntouched;
              terminated = terminated || dest.data()[i] == 0;
            }
            run.Expect(!touched || terminated,
                       "PLUGNEXTDLL left no NUL within dlim " +
                           std::to_string(dlim));
          }};
}

using Buffer = std::unique_ptr<GuardedBuffer>;

// Adds `body`, called with the entry points and the slot, as `what`.
template <class Body>
void Add(std::vector<Call> &calls, std::string what, Body body) {
  calls.push_back(
      {std::move(what), [body](CheckRun &, const hosting::StandInBoard &e,
                               LPSLOT slot) { body(e, slot); }});
}

// The byte entry points: no buffer, an empty one, and the most the length
// can say, filled with the smallest and the largest byte.
template <class Send>
void AddByteEdges(std::vector<Call> &calls, const std::string &entry,
                  Send send) {
  Add(calls, entry + "(slot, null, 0)",
      [send](const hosting::StandInBoard &e, LPSLOT s) {
        send(e, s, nullptr, 0);
      });
  Add(calls, entry + "(slot, empty buffer, 0)",
      [send](const hosting::StandInBoard &e, LPSLOT s) {
        GuardedBuffer empty(0);
        send(e, s, empty.data(), 0);
      });
  for (std::uint8_t fill :
       {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{0xFF}}) {
    Add(calls,
        entry + "(slot, 65535 bytes of " + std::to_string(fill) + ", 65535)",
        [send, fill](const hosting::StandInBoard &e, LPSLOT s) {
          Buffer bytes = Filled(kLargest, fill);
          send(e, s, bytes->data(), Len(bytes));
        });
  }
}

using hosting::EntryPointId;

// Each entry point's calls at the edges of its parameters.  The primary
// template has no body: a row added to the entry-point list does not
// compile until it has its edges here, or a word on where they are tried.
template <EntryPointId> void AddEdges(std::vector<Call> &) = delete;

// LIBMAIN's edge, the largest heap, starts the module of this check; the
// module's start and end are the loading and lifecycle checks'.
template <> void AddEdges<EntryPointId::WEP>(std::vector<Call> &) {}
template <> void AddEdges<EntryPointId::LIBMAIN>(std::vector<Call> &) {}
// The title buffer's edge is register-once's, the window's process's; the
// check's object is made and destroyed around these calls.
template <> void AddEdges<EntryPointId::PLUGTYPE>(std::vector<Call> &) {}
template <> void AddEdges<EntryPointId::PLUGPROCESS>(std::vector<Call> &) {}
template <> void AddEdges<EntryPointId::PLUGDESTROY>(std::vector<Call> &) {}
// The operating-system codes and the texts are version-query's.
template <> void AddEdges<EntryPointId::PLUGDLLVERIFY>(std::vector<Call> &) {}

template <> void AddEdges<EntryPointId::PLUGDIALOG>(std::vector<Call> &calls) {
  for (std::uint16_t v : {std::uint16_t{0}, std::uint16_t{1}, kLargest}) {
    Add(calls, "PLUGDIALOG(slot, " + std::to_string(v) + ")",
        [v](const hosting::StandInBoard &e, LPSLOT s) { e.PLUGDIALOG(s, v); });
  }
}
template <> void AddEdges<EntryPointId::PLUGBUTTON>(std::vector<Call> &calls) {
  for (std::uint16_t v : {std::uint16_t{0}, std::uint16_t{1}, kLargest}) {
    Add(calls, "PLUGBUTTON(slot, " + std::to_string(v) + ")",
        [v](const hosting::StandInBoard &e, LPSLOT s) { e.PLUGBUTTON(s, v); });
  }
}
template <> void AddEdges<EntryPointId::PLUGRESIZE>(std::vector<Call> &calls) {
  for (std::uint16_t v : {std::uint16_t{0}, std::uint16_t{1}, kLargest}) {
    const std::string arg = std::to_string(v);
    Add(calls, "PLUGRESIZE(slot, " + arg + ", " + arg + ")",
        [v](const hosting::StandInBoard &e, LPSLOT s) {
          e.PLUGRESIZE(s, v, v);
        });
  }
}
template <> void AddEdges<EntryPointId::PLUGDATA>(std::vector<Call> &calls) {
  Add(calls, "PLUGDATA(slot, 0, null)",
      [](const hosting::StandInBoard &e, LPSLOT s) {
        e.PLUGDATA(s, 0, nullptr);
      });
  for (std::int16_t more :
       {std::int16_t{-1}, std::int16_t{INT16_MIN}, std::int16_t{INT16_MAX}}) {
    Add(calls, "PLUGDATA(slot, " + std::to_string(more) + ", 64 zero bytes)",
        [more](const hosting::StandInBoard &e, LPSLOT s) {
          GuardedBuffer data(64);
          e.PLUGDATA(s, more, data.data());
        });
  }
}
template <> void AddEdges<EntryPointId::PLUGMOUSE>(std::vector<Call> &calls) {
  Add(calls, "PLUGMOUSE(slot, 0, 0, 0)",
      [](const hosting::StandInBoard &e, LPSLOT s) {
        e.PLUGMOUSE(s, 0, 0, 0);
      });
  Add(calls, "PLUGMOUSE(slot, 255, 65535, 65535)",
      [](const hosting::StandInBoard &e, LPSLOT s) {
        e.PLUGMOUSE(s, 255, kLargest, kLargest);
      });
}
template <> void AddEdges<EntryPointId::PLUGDLLSIZE>(std::vector<Call> &calls) {
  Add(calls, "PLUGDLLSIZE(slot)",
      [](const hosting::StandInBoard &e, LPSLOT s) { e.PLUGDLLSIZE(s); });
}
template <> void AddEdges<EntryPointId::PLUGNEXTDLL>(std::vector<Call> &calls) {
  calls.push_back(NextDll(0, 0));
  calls.push_back(NextDll(1, 1));
  calls.push_back(NextDll(256, 256));
  calls.push_back(NextDll(kLargest, kLargest));
}
template <>
void AddEdges<EntryPointId::PLUGACTIVATE>(std::vector<Call> &calls) {
  for (int active : {INT_MIN, 0, 1, INT_MAX}) {
    Add(calls, "PLUGACTIVATE(slot, " + std::to_string(active) + ")",
        [active](const hosting::StandInBoard &e, LPSLOT s) {
          e.PLUGACTIVATE(s, active);
        });
  }
}
template <> void AddEdges<EntryPointId::PLUGPAINT>(std::vector<Call> &calls) {
  Add(calls, "PLUGPAINT(slot, null, 0, empty rectangle)",
      [](const hosting::StandInBoard &e, LPSLOT s) {
        GuardedBuffer rect(sizeof(RECT));
        e.PLUGPAINT(s, nullptr, 0, reinterpret_cast<RECT *>(rect.data()));
      });
  Add(calls, "PLUGPAINT(slot, null, INT_MAX, the widest rectangle)",
      [](const hosting::StandInBoard &e, LPSLOT s) {
        GuardedBuffer rect(sizeof(RECT));
        const RECT widest{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
        std::memcpy(rect.data(), &widest, sizeof widest);
        e.PLUGPAINT(s, nullptr, INT_MAX, reinterpret_cast<RECT *>(rect.data()));
      });
}
template <> void AddEdges<EntryPointId::PLUGUNIQUE>(std::vector<Call> &calls) {
  Add(calls, "PLUGUNIQUE(slot, \"\", 256-byte buffer)",
      [](const hosting::StandInBoard &e, LPSLOT s) {
        GuardedBuffer in(1), out(256);
        e.PLUGUNIQUE(s, in.chars(), out.chars());
      });
}
template <> void AddEdges<EntryPointId::PLUGCOMMAND>(std::vector<Call> &calls) {
  AddByteEdges(calls, "PLUGCOMMAND",
               [](const hosting::StandInBoard &e, LPSLOT s, std::uint8_t *d,
                  std::uint16_t n) { e.PLUGCOMMAND(s, d, n); });
}
template <> void AddEdges<EntryPointId::PLUGRECEIVE>(std::vector<Call> &calls) {
  AddByteEdges(calls, "PLUGRECEIVE",
               [](const hosting::StandInBoard &e, LPSLOT s, std::uint8_t *d,
                  std::uint16_t n) { e.PLUGRECEIVE(s, d, n, 0xFFFFFFFF); });
}
template <>
void AddEdges<EntryPointId::PLUGBROADCAST>(std::vector<Call> &calls) {
  AddByteEdges(calls, "PLUGBROADCAST",
               [](const hosting::StandInBoard &e, LPSLOT s, std::uint8_t *d,
                  std::uint16_t n) { e.PLUGBROADCAST(s, d, n); });

  // Broadcasts shorter than their layout asks for.
  const TsBroadEnter user = Announcement(7, 4000, 3, "short");
  const std::vector<std::uint8_t> all_here =
      AllHereMessage(std::vector<TsBroadEnter>{user, user});
  const std::vector<std::uint8_t> enter = EnterMessage(user);
  const std::vector<std::uint8_t> leave = LeaveMessage(7);
  const std::vector<std::uint8_t> huge_count = {kAllHere, 0xFF, 0xFF};
  const struct {
    const char *what;
    std::vector<std::uint8_t> bytes;
    std::size_t len;
  } short_ones[] = {
      {"an all-here code alone", all_here, 1},
      {"an all-here count cut in half", all_here, 2},
      {"an all-here of 65535 users with none sent", huge_count, 3},
      {"an all-here of two users with one sent", all_here, 3 + 113},
      {"an all-here with the last byte missing", all_here, all_here.size() - 1},
      {"an enter code alone", enter, 1},
      {"an enter with the last byte missing", enter, enter.size() - 1},
      {"a leave code alone", leave, 1},
      {"a leave with half its MultiID", leave, 3},
      {"an enter whose names have no NUL", UnterminatedEnter(), 114},
  };
  for (const auto &message : short_ones) {
    Add(calls,
        std::string("PLUGBROADCAST(slot, ") + message.what + ", " +
            std::to_string(message.len) + ")",
        [bytes = message.bytes,
         len = message.len](const hosting::StandInBoard &e, LPSLOT s) {
          Buffer held = Holding(bytes, len);
          e.PLUGBROADCAST(s, held->data(), Len(held));
        });
  }
}

// Every entry point's edges, in the list's order.
std::vector<Call> Calls() {
  std::vector<Call> calls;
  hosting::ForEachEntryPoint(
      [&calls]<EntryPointId id>() { AddEdges<id>(calls); });
  return calls;
}

} // namespace

void CheckBoundaries(CheckRun &run) {
  CheckedModule module(run, kLargest);
  if (!module.IsOpen()) {
    return;
  }
  const hosting::StandInBoard &e = module.Board();
  LPSLOT bare = module.OpenSlot(1);
  LPSLOT used = module.OpenSlot(kLargest);
  module.Create(used);
  const std::vector<Call> calls = Calls();
  for (const auto &[slot, which] : {std::pair{used, " with an object"},
                                    std::pair{bare, " with no object"}}) {
    for (const Call &call : calls) {
      run.Step(call.what + which);
      call.invoke(run, e, slot);
    }
  }
  run.Note(std::to_string(calls.size()) +
           " calls on a slot with an object and on one without");
  run.Step("PLUGDESTROY");
  e.PLUGDESTROY(used);
}

} // namespace validator
