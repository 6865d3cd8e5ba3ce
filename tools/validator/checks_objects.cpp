// One object per slot: what PLUGTYPE registers, and what the entry points
// answer for a slot that has none.
#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "framework/entry_points.h"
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
  tarselw::Host &host = module.Host();
  host.ClearCalls();
  TitleBuffer title;
  run.Step("PLUGTYPE on " + which);
  const unsigned type = module.Entry().PLUGTYPE(slot, title.data());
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
  tarselw::Host &host = module.Host();
  void *before = host.StoredPointer(slot);
  run.Step("PLUGDESTROY on " + which);
  module.Entry().PLUGDESTROY(slot);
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
  run.Expect(module.Host().StoredPointer(first) == a,
             "PLUGTYPE on slot 2 changed what slot 1 has registered");
  run.Expect(a == nullptr || a != b, "slots 1 and 2 got the same object");
  DestroyAndJudge(run, module, first, "slot 1");
  // A slot is used again after its object is gone.
  CreateAndJudge(run, module, first, "slot 1 again");
  DestroyAndJudge(run, module, first, "slot 1 again");
  DestroyAndJudge(run, module, second, "slot 2");
}

void CheckNoObject(CheckRun &run) {
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  const hosting::EntryPoints &e = module.Entry();
  LPSLOT slot = module.OpenSlot(1);
  tarselw::Host &host = module.Host();

  using TextBuffer = WatchedBuffer<PLUG_VERIFY_BUFFER_SIZE>;
  TextBuffer texts[4];
  char name[PLUG_TITLE_BUFFER_SIZE] = "";
  char dest[PLUG_TITLE_BUFFER_SIZE] = "";
  std::uint8_t bytes[4] = {1, 0, 0, 0};
  RECT rect{0, 0, 80, 25};
  char in[] = "";
  char out[PLUG_TITLE_BUFFER_SIZE] = "";

  // Each call with what a module built on the framework answers (the
  // entry-point list's neutral defaults).  Another module may answer
  // otherwise; that is worth a note, not a failure, since a host takes any
  // answer for a slot with no object.
  struct Answer {
    const char *call;
    const char *named; // how the note names it
    long framework;    // kNoResult for the entry points that return nothing
    std::function<long()> invoke;
  };
  constexpr long kNoResult = -1;
  const Answer answers[] = {
      {"PLUGPROCESS(slot)", "PLUGPROCESS", plug_default::PLUGPROCESS(slot),
       [&] { return e.PLUGPROCESS(slot); }},
      {"PLUGUNIQUE(slot, \"\", out)", "PLUGUNIQUE",
       plug_default::PLUGUNIQUE(slot, in, out),
       [&] { return e.PLUGUNIQUE(slot, in, out); }},
      {"PLUGDIALOG(slot, 1)", "PLUGDIALOG", plug_default::PLUGDIALOG(slot, 1),
       [&] { return e.PLUGDIALOG(slot, 1); }},
      {"PLUGBUTTON(slot, 1)", "PLUGBUTTON", plug_default::PLUGBUTTON(slot, 1),
       [&] { return e.PLUGBUTTON(slot, 1); }},
      {"PLUGDATA(slot, 0, null)", "PLUGDATA",
       plug_default::PLUGDATA(slot, 0, nullptr),
       [&] { return e.PLUGDATA(slot, 0, nullptr); }},
      {"PLUGMOUSE(slot, 1, 10, 10)", "PLUGMOUSE",
       plug_default::PLUGMOUSE(slot, 1, 10, 10),
       [&] { return e.PLUGMOUSE(slot, 1, 10, 10); }},
      {"PLUGDLLSIZE(slot)", "PLUGDLLSIZE", plug_default::PLUGDLLSIZE(slot),
       [&] { return e.PLUGDLLSIZE(slot); }},
      {"PLUGNEXTDLL(slot, name, 255, dest, 255)", "PLUGNEXTDLL",
       plug_default::PLUGNEXTDLL(slot, name, 255, dest, 255),
       [&] { return e.PLUGNEXTDLL(slot, name, 255, dest, 255); }},
      {"PLUGDLLVERIFY(slot, 1, null, ...)", "PLUGDLLVERIFY(curOS 1)",
       plug_default::PLUGDLLVERIFY(slot, 1, nullptr, nullptr, nullptr, nullptr,
                                   nullptr),
       [&] {
         return e.PLUGDLLVERIFY(slot, 1, nullptr, texts[0].data(),
                                texts[1].data(), texts[2].data(),
                                texts[3].data());
       }},
      {"PLUGDLLVERIFY(slot, 0, null, ...)", "PLUGDLLVERIFY(curOS 0)",
       plug_default::PLUGDLLVERIFY(slot, 0, nullptr, nullptr, nullptr, nullptr,
                                   nullptr),
       [&] {
         return e.PLUGDLLVERIFY(slot, 0, nullptr, texts[0].data(),
                                texts[1].data(), texts[2].data(),
                                texts[3].data());
       }},
      {"PLUGCOMMAND(slot, bytes, 4)", "PLUGCOMMAND",
       plug_default::PLUGCOMMAND(slot, bytes, 4),
       [&] { return e.PLUGCOMMAND(slot, bytes, 4); }},
      {"PLUGBROADCAST(slot, bytes, 4)", "PLUGBROADCAST",
       plug_default::PLUGBROADCAST(slot, bytes, 4),
       [&] { return e.PLUGBROADCAST(slot, bytes, 4); }},
      {"PLUGRECEIVE(slot, bytes, 4, 7)", "PLUGRECEIVE",
       plug_default::PLUGRECEIVE(slot, bytes, 4, 7),
       [&] { return e.PLUGRECEIVE(slot, bytes, 4, 7); }},
      {"PLUGACTIVATE(slot, 1)", "PLUGACTIVATE", kNoResult,
       [&] { return e.PLUGACTIVATE(slot, 1), kNoResult; }},
      {"PLUGPAINT(slot, null, 1, rect)", "PLUGPAINT", kNoResult,
       [&] { return e.PLUGPAINT(slot, nullptr, 1, &rect), kNoResult; }},
      {"PLUGRESIZE(slot, 80, 25)", "PLUGRESIZE", kNoResult,
       [&] { return e.PLUGRESIZE(slot, 80, 25), kNoResult; }},
      {"PLUGDESTROY(slot)", "PLUGDESTROY", kNoResult,
       [&] { return e.PLUGDESTROY(slot), kNoResult; }},
  };

  std::string differ;
  for (const Answer &answer : answers) {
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
  for (const TextBuffer &text : texts) {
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
