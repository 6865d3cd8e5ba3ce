// The dialogs a module builds, as the host's dialog builder sees them:
// every dialog begun with TsNewDialog is shown with TsExecDialog before the
// request returns, every item is added to a dialog begun, and every item
// lies within its dialog's area.  Items may overlap (a frame lies under
// its texts), and a request may show no window at all.  Every request of a
// slot is made, and every path of presses the windows they show offer
// (window_presses.h).
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/validator/broadcast_bytes.h"
#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"
#include "tools/validator/limits.h"
#include "tools/validator/slot_requests.h"
#include "tools/validator/window_presses.h"

namespace validator {
namespace {

constexpr std::uint16_t kSlot = 6;

// The value of "name=value" among a call's arguments, or 0.
unsigned Arg(const tarselw::ServiceCall &call, const std::string &name) {
  for (const std::string &arg : call.args) {
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
        arg[name.size()] == '=') {
      return static_cast<unsigned>(
          std::strtoul(arg.c_str() + name.size() + 1, nullptr, 0));
    }
  }
  return 0;
}

// The call's text argument as the trace quotes it, cut short.
std::string Quoted(const tarselw::ServiceCall &call) {
  for (const std::string &arg : call.args) {
    if (!arg.empty() && arg[0] == '"') {
      return arg.size() > 40 ? arg.substr(0, 40) + "...\"" : arg;
    }
  }
  return "\"\"";
}

struct Begun {
  std::string title; // quoted
  unsigned w = 0, h = 0;
};

// Follows the dialog calls of one slot through the requests.
class DialogWatch {
public:
  explicit DialogWatch(CheckRun &run) : run_(run) {}

  void Request(const std::string &name) { request_ = name; }

  void Call(const tarselw::ServiceCall &call) {
    if (call.service == "TsNewDialog") {
      if (begun_) {
        Fault(request_ + " began the dialog " + begun_->title +
              " and began another before showing it with TsExecDialog");
      }
      begun_ = Begun{Quoted(call), Arg(call, "w"), Arg(call, "h")};
    } else if (call.service == "TsExecDialog") {
      begun_.reset();
    } else if (call.service.starts_with("TsItem")) {
      const unsigned x = Arg(call, "x"), y = Arg(call, "y");
      const unsigned w = Arg(call, "w"), h = Arg(call, "h");
      const std::string item = call.service + " " + Quoted(call) + " at (" +
                               std::to_string(x) + ", " + std::to_string(y) +
                               ") size " + std::to_string(w) + "x" +
                               std::to_string(h);
      if (!begun_) {
        Fault(request_ + " added " + item +
              " with no dialog begun (TsNewDialog): the host has nowhere "
              "to put it");
      } else if (x + w > begun_->w || y + h > begun_->h) {
        Fault(request_ + " added " + item +
              ", which reaches outside its "
              "dialog " +
              begun_->title + " of " + std::to_string(begun_->w) + "x" +
              std::to_string(begun_->h));
      }
    }
  }

  // After each request: a dialog begun must have been shown.
  void Returned() {
    if (begun_) {
      Fault(request_ + " began the dialog " + begun_->title +
            " (TsNewDialog) and returned without showing it (TsExecDialog)");
      begun_.reset();
    }
  }

  void Summary() const {
    if (faults_ > static_cast<int>(kShownFindings)) {
      run_.Fail("... and " + std::to_string(faults_ - kShownFindings) +
                " more");
    }
  }

private:
  // A path made afresh meets the faults before its presses again: each is
  // told once.  Past a few hundred the rest are only counted, so memory
  // stays bounded however many items a module adds.
  void Fault(const std::string &what) {
    if (told_.contains(what)) {
      return;
    }
    if (told_.size() < kRemembered) {
      told_.insert(what);
    }
    if (++faults_ <= static_cast<int>(kShownFindings)) {
      run_.Fail(what);
    }
  }

  static constexpr std::size_t kRemembered = 256;

  CheckRun &run_;
  std::string request_;
  std::optional<Begun> begun_;
  std::set<std::string> told_;
  int faults_ = 0;
};

} // namespace

void CheckDialogs(CheckRun &run) {
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  LPSLOT slot = module.OpenSlot(kSlot);
  DialogWatch watch(run);
  module.WatchCalls([&](const tarselw::ServiceCall &call) {
    if (call.service == "TsNewDialog" || call.service == "TsExecDialog" ||
        call.service.starts_with("TsItem")) {
      watch.Call(call);
    }
  });
  WindowPresses presses(
      module, slot,
      [&](const std::string &name) {
        watch.Request(name);
        run.Step(name);
      },
      [&] { watch.Returned(); });
  const hosting::StandInBoard &e = module.Board();
  presses.Make("PLUGTYPE", [&] { module.Create(slot, ""); });
  const SlotRequests every(
      e, slot, EnterMessage(Announcement(9, 4343, kSlot + 1, "oberg")), 4343);
  const int paths = presses.MakeAndFollow(every.List());
  presses.Make("PLUGDESTROY", [&] { e.PLUGDESTROY(slot); });
  module.WatchCalls(nullptr);
  run.Note(PathsPressed(paths));
  watch.Summary();
}

} // namespace validator
