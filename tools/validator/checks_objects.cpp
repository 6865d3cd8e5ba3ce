// One object per slot: what PLUGTYPE registers, and what the entry points
// answer for a slot that has none.
#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "framework/entry_points.h"
#include "tools/hosting/entry_point_id.h"
#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"
#include "tools/validator/watched_buffer.h"

namespace validator {
namespace {

// The services recorded since the last ClearCalls that are not `allowed`,
// as trace lines.
std::string OtherCalls(const tarselw::Host &host, const char *allowed) {
  std::string out;
  for (const auto &call : host.Calls()) {
    if (call.service != allowed) {
      out += out.empty() ? call.Text() : ", " + call.Text();
    }
  }
  return out;
}

int CountOf(const tarselw::Host &host, const char *service) {
  int n = 0;
  for (const auto &call : host.Calls()) {
    n += call.service == service ? 1 : 0;
  }
  return n;
}

using TitleBuffer = WatchedBuffer<PLUG_TITLE_BUFFER_SIZE>;

// PLUGTYPE on `slot`, judged; returns the registered object.
void *CreateAndJudge(CheckRun &run, CheckedModule &module, LPSLOT slot,
                     const std::string &which) {
  tarselw::Host &host = module.Board().Host();
  host.ClearCalls();
  TitleBuffer title;
  run.Step("PLUGTYPE on " + which);
  const unsigned type = module.Board().PLUGTYPE(slot, title.data());
  const int registrations = CountOf(host, "TsSetPointer");
  run.Expect(registrations == 1,
             "PLUGTYPE on " + which + " called " + "TsSetPointer " +
                 std::to_string(registrations) + " times, not once");
  void *object = host.StoredPointer(slot);
  run.Expect(object != nullptr,
             "PLUGTYPE on " + which + " registered a null object");
  const std::string size = std::to_string(PLUG_TITLE_BUFFER_SIZE);
  if (run.Expect(title.Terminated(), "PLUGTYPE on " + which +
                                         " left no NUL in the first " + size +
                                         " bytes of the title buffer")) {
    run.Note("PLUGTYPE on " + which + " returned " + std::to_string(type) +
             ", title \"" + std::string(title.data()) + "\"");
  }
  run.Expect(!title.Overrun(), "PLUGTYPE on " + which + " wrote past the " +
                                   size + " bytes of the title buffer");
  return object;
}

void DestroyAndJudge(CheckRun &run, CheckedModule &module, LPSLOT slot,
                     const std::string &which) {
  tarselw::Host &host = module.Board().Host();
  void *before = host.StoredPointer(slot);
  run.Step("PLUGDESTROY on " + which);
  module.Board().PLUGDESTROY(slot);
  void *after = host.StoredPointer(slot);
  // Clearing the stored pointer is the module's choice; storing a new one
  // is not.
  run.Expect(after == before || after == nullptr,
             "PLUGDESTROY on " + which + " registered another object");
}

} // namespace

void CheckRegistersOnce(CheckRun &run) {
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  LPSLOT first = module.OpenSlot(1);
  LPSLOT second = module.OpenSlot(2);
  void *a = CreateAndJudge(run, module, first, "slot 1");
  void *b = CreateAndJudge(run, module, second, "slot 2");
  run.Expect(module.Board().Host().StoredPointer(first) == a,
             "PLUGTYPE on slot 2 changed what slot 1 has registered");
  run.Expect(a == nullptr || a != b, "slots 1 and 2 got the same object");
  DestroyAndJudge(run, module, first, "slot 1");
  // A slot is used again after its object is gone.
  CreateAndJudge(run, module, first, "slot 1 again");
  DestroyAndJudge(run, module, first, "slot 1 again");
  DestroyAndJudge(run, module, second, "slot 2");
}

namespace {

using TextBuffer = WatchedBuffer<PLUG_VERIFY_BUFFER_SIZE>;

// An entry point's call on a slot with no object, beside what a module
// built on the framework answers for it (the entry-point list's neutral
// defaults).
struct Answer {
  std::string call;
  std::string named; // how the note names it
  long framework;    // kNoResult for the entry points that return nothing
  std::function<long()> invoke;
};
constexpr long kNoResult = -1;

// What the calls are made with.
struct NoObjectCalls {
  NoObjectCalls(const hosting::StandInBoard &board, LPSLOT on)
      : e(board), slot(on) {}

  const hosting::StandInBoard &e;
  LPSLOT slot;
  std::vector<Answer> answers;
  TextBuffer texts[4];
  char name[PLUG_TITLE_BUFFER_SIZE] = "";
  char dest[PLUG_TITLE_BUFFER_SIZE] = "";
  std::uint8_t bytes[4] = {1, 0, 0, 0};
  RECT rect{0, 0, 80, 25};
  char in[1] = "";
  char out[PLUG_TITLE_BUFFER_SIZE] = "";

  void Add(std::string call, std::string named, long framework,
           std::function<long()> invoke) {
    answers.push_back(
        {std::move(call), std::move(named), framework, std::move(invoke)});
  }
};

using hosting::EntryPointId;

// Each entry point's calls for a slot with no object.  The primary
// template has no body: a row added to the entry-point list does not
// compile until it says here what it answers, or why it is not asked.
template <EntryPointId> void Ask(NoObjectCalls &) = delete;

// Not a slot's: the module's start and end.  PLUGTYPE makes the object
// (register-once); PLUGDESTROY comes last, in CheckNoObject.
template <> void Ask<EntryPointId::WEP>(NoObjectCalls &) {}
template <> void Ask<EntryPointId::LIBMAIN>(NoObjectCalls &) {}
template <> void Ask<EntryPointId::PLUGTYPE>(NoObjectCalls &) {}
template <> void Ask<EntryPointId::PLUGDESTROY>(NoObjectCalls &) {}

template <> void Ask<EntryPointId::PLUGPROCESS>(NoObjectCalls &c) {
  c.Add("PLUGPROCESS(slot)", "PLUGPROCESS", plug_default::PLUGPROCESS(c.slot),
        [&c] { return c.e.PLUGPROCESS(c.slot); });
}
template <> void Ask<EntryPointId::PLUGUNIQUE>(NoObjectCalls &c) {
  c.Add("PLUGUNIQUE(slot, \"\", out)", "PLUGUNIQUE",
        plug_default::PLUGUNIQUE(c.slot, c.in, c.out),
        [&c] { return c.e.PLUGUNIQUE(c.slot, c.in, c.out); });
}
template <> void Ask<EntryPointId::PLUGDIALOG>(NoObjectCalls &c) {
  c.Add("PLUGDIALOG(slot, 1)", "PLUGDIALOG",
        plug_default::PLUGDIALOG(c.slot, 1),
        [&c] { return c.e.PLUGDIALOG(c.slot, 1); });
}
template <> void Ask<EntryPointId::PLUGBUTTON>(NoObjectCalls &c) {
  c.Add("PLUGBUTTON(slot, 1)", "PLUGBUTTON",
        plug_default::PLUGBUTTON(c.slot, 1),
        [&c] { return c.e.PLUGBUTTON(c.slot, 1); });
}
template <> void Ask<EntryPointId::PLUGDATA>(NoObjectCalls &c) {
  c.Add("PLUGDATA(slot, 0, null)", "PLUGDATA",
        plug_default::PLUGDATA(c.slot, 0, nullptr),
        [&c] { return c.e.PLUGDATA(c.slot, 0, nullptr); });
}
template <> void Ask<EntryPointId::PLUGMOUSE>(NoObjectCalls &c) {
  c.Add("PLUGMOUSE(slot, 1, 10, 10)", "PLUGMOUSE",
        plug_default::PLUGMOUSE(c.slot, 1, 10, 10),
        [&c] { return c.e.PLUGMOUSE(c.slot, 1, 10, 10); });
}
template <> void Ask<EntryPointId::PLUGDLLSIZE>(NoObjectCalls &c) {
  c.Add("PLUGDLLSIZE(slot)", "PLUGDLLSIZE", plug_default::PLUGDLLSIZE(c.slot),
        [&c] { return c.e.PLUGDLLSIZE(c.slot); });
}
template <> void Ask<EntryPointId::PLUGNEXTDLL>(NoObjectCalls &c) {
  c.Add("PLUGNEXTDLL(slot, name, 255, dest, 255)", "PLUGNEXTDLL",
        plug_default::PLUGNEXTDLL(c.slot, c.name, 255, c.dest, 255),
        [&c] { return c.e.PLUGNEXTDLL(c.slot, c.name, 255, c.dest, 255); });
}
template <> void Ask<EntryPointId::PLUGDLLVERIFY>(NoObjectCalls &c) {
  for (const std::uint32_t os : {1u, 0u}) {
    const std::string code = std::to_string(os);
    c.Add("PLUGDLLVERIFY(slot, " + code + ", null, ...)",
          "PLUGDLLVERIFY(curOS " + code + ")",
          plug_default::PLUGDLLVERIFY(c.slot, os, nullptr, nullptr, nullptr,
                                      nullptr, nullptr),
          [&c, os] {
            return c.e.PLUGDLLVERIFY(c.slot, os, nullptr, c.texts[0].data(),
                                     c.texts[1].data(), c.texts[2].data(),
                                     c.texts[3].data());
          });
  }
}
template <> void Ask<EntryPointId::PLUGCOMMAND>(NoObjectCalls &c) {
  c.Add("PLUGCOMMAND(slot, bytes, 4)", "PLUGCOMMAND",
        plug_default::PLUGCOMMAND(c.slot, c.bytes, 4),
        [&c] { return c.e.PLUGCOMMAND(c.slot, c.bytes, 4); });
}
template <> void Ask<EntryPointId::PLUGBROADCAST>(NoObjectCalls &c) {
  c.Add("PLUGBROADCAST(slot, bytes, 4)", "PLUGBROADCAST",
        plug_default::PLUGBROADCAST(c.slot, c.bytes, 4),
        [&c] { return c.e.PLUGBROADCAST(c.slot, c.bytes, 4); });
}
template <> void Ask<EntryPointId::PLUGACTIVATE>(NoObjectCalls &c) {
  c.Add("PLUGACTIVATE(slot, 1)", "PLUGACTIVATE", kNoResult,
        [&c] { return c.e.PLUGACTIVATE(c.slot, 1), kNoResult; });
}
template <> void Ask<EntryPointId::PLUGPAINT>(NoObjectCalls &c) {
  c.Add("PLUGPAINT(slot, null, 1, rect)", "PLUGPAINT", kNoResult,
        [&c] { return c.e.PLUGPAINT(c.slot, nullptr, 1, &c.rect), kNoResult; });
}
template <> void Ask<EntryPointId::PLUGRESIZE>(NoObjectCalls &c) {
  c.Add("PLUGRESIZE(slot, 80, 25)", "PLUGRESIZE", kNoResult,
        [&c] { return c.e.PLUGRESIZE(c.slot, 80, 25), kNoResult; });
}
template <> void Ask<EntryPointId::PLUGRECEIVE>(NoObjectCalls &c) {
  c.Add("PLUGRECEIVE(slot, bytes, 4, 7)", "PLUGRECEIVE",
        plug_default::PLUGRECEIVE(c.slot, c.bytes, 4, 7),
        [&c] { return c.e.PLUGRECEIVE(c.slot, c.bytes, 4, 7); });
}

} // namespace

void CheckNoObject(CheckRun &run) {
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  LPSLOT slot = module.OpenSlot(1);
  tarselw::Host &host = module.Board().Host();

  // Each call with what a module built on the framework answers.  Another
  // module may answer otherwise; that is worth a note, not a failure,
  // since a host takes any answer for a slot with no object.  The object
  // is destroyed last.
  NoObjectCalls calls(module.Board(), slot);
  hosting::ForEachEntryPoint([&calls]<EntryPointId id>() { Ask<id>(calls); });
  calls.Add("PLUGDESTROY(slot)", "PLUGDESTROY", kNoResult,
            [&calls] { return calls.e.PLUGDESTROY(calls.slot), kNoResult; });

  std::string differ;
  for (const Answer &answer : calls.answers) {
    host.ClearCalls();
    run.Step(answer.call);
    const long result = answer.invoke();
    if (result != answer.framework) {
      differ += (differ.empty() ? "" : ", ") + std::string(answer.named) + " " +
                std::to_string(result) +
                " (framework: " + std::to_string(answer.framework) + ")";
    }
    const std::string others = OtherCalls(host, "TsGetPointer");
    run.Expect(others.empty(), std::string(answer.call) + " called " + others);
  }
  if (!differ.empty()) {
    run.Note("answers differ from the framework's defaults: " + differ);
  }
  for (const TextBuffer &text : calls.texts) {
    if (!run.Expect(text == TextBuffer(),
                    "PLUGDLLVERIFY wrote into its text "
                    "buffers for a slot with no object")) {
      break;
    }
  }
  run.Expect(host.StoredPointer(slot) == nullptr,
             "an entry point registered an object without PLUGTYPE");
}

} // namespace validator
