// Marlek::Process: counts the call in "call_cnt.cfg", greets the caller
// with a window and records them as the last caller.
//
// The order is fixed: read the record, build the window, write the new
// record, show the window, so the count is on disk whatever the caller
// does with the window.  The read and the write happen under a lock that
// other processes and machines honour, taken once the parts of the window
// that do not show the record are built, and released before the window
// is shown.  A failure to save is not the caller's concern: the window is
// shown anyway, and the slot's caption tells the sysop (count_not_saved.h).
#include <cstdint>
#include <string>

#include "callcounter/call_counter_record.h"
#include "callcounter/count_not_saved.h"
#include "callcounter/fields/number_text.h"
#include "callcounter/marlek.h"
#include "callcounter/record_names.h"
#include "callcounter/record_update.h"
#include "framework/dialog_style.h"
#include "platform/files/file_system.h"

#ifndef VENTRIK_LAST_CALLER_FIELD
#error "VENTRIK_LAST_CALLER_FIELD names the user field recorded as last caller"
#endif

namespace {

using dialog_style::kBorderShade;
using dialog_style::kDefaultButton;
using dialog_style::kNoId;
using dialog_style::kVisibleChild;

} // namespace

std::uint16_t Marlek::Process() noexcept {
  try {
    std::string text;
    sysinfo("SYSTEMNAME", text);
    TsNewDialog(("Welcome to " + text).c_str(), 100, 75, 165, 65);
    TsItemButton(1, 55, 48, 50, 15, kDefaultButton, "Continue");
    TsItemStatic(kNoId, 5, 5, 155, 40, kVisibleChild, "");
    TsItemBorShade(kNoId, 5, 5, 155, 40, kBorderShade, "");
    TsItemStatic(kNoId, 10, 10, 40, 8, kVisibleChild, "Today       :");
    TsItemStatic(kNoId, 10, 20, 40, 8, kVisibleChild, "Total Calls :");
    TsItemStatic(kNoId, 10, 30, 40, 8, kVisibleChild, "Last Caller :");

    text.clear();
    sysinfo("TODAYSSHORTDATE", text);
    TsItemStatic(kNoId, 53, 10, 105, 8, kVisibleChild, text.c_str());

    // The lock is taken only where the window first needs the record, so
    // that the other callers of the board wait for no more than they must.
    RecordUpdate record(files::CurrentFileSystem(), record_names::kRecord);
    CallCounterRecord previous{0, "No Caller"};
    if (record.Line()) {
      previous = CallCounterRecord::FromLine(*record.Line());
    }

    CallCounterRecord next;
    // The count wraps at 32 bits, as the platform's arithmetic does.
    next.count = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(previous.count) + 1u);
    // A record that is there but could not be read is no new board: its
    // count is not known, so none is shown (and nothing is saved).
    TsItemStatic(kNoId, 53, 20, 105, 8, kVisibleChild,
                 record.Unread() ? "" : next.CountText().c_str());
    TsItemStatic(kNoId, 53, 30, 105, 8, kVisibleChild, previous.name.c_str());

    userinfo(VENTRIK_LAST_CALLER_FIELD, next.name);
    record.Save(next.Text());
    if (!record.Problem().empty()) {
      TsCaption((std::string(kPlainCaption) +
                 (record.Saved() ? kCountSavedBut : kCountNotSaved) +
                 record.Problem())
                    .c_str());
      caption_says_problem_ = true;
    } else if (caption_says_problem_) {
      TsCaption(kPlainCaption);
      caption_says_problem_ = false;
    }

    TsExecDialog();
  } catch (...) {
    // Out of memory: no exception may reach the host.
  }
  return 0;
}
