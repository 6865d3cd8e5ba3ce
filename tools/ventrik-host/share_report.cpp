// What "check-share" found, one line a check.
#include "tools/ventrik-host/share_report.h"

#include "tools/hosting/terminal_text.h"

namespace ventrik_host {
namespace {

struct CheckRow {
  ShareCheck check;
  const char *title;
  bool between_hosts; // only a run on several hosts at once makes it
};

const CheckRow kChecks[] = {
    {ShareCheck::kExclusiveCreate, "exclusive create", false},
    {ShareCheck::kProcessLock, "a lock between two processes", false},
    {ShareCheck::kMeeting, "meeting the other hosts", true},
    {ShareCheck::kUpdates, "record updates under the lock", false},
    {ShareCheck::kLockBetweenHosts, "a lock between hosts", true},
    {ShareCheck::kLatestRecord, "the latest record after taking the lock",
     false},
};

} // namespace

void ShareReport::Print(std::ostream &out, unsigned hosts) const {
  for (const CheckRow &row : kChecks) {
    bool failed = false;
    for (const Finding &finding : findings_) {
      if (finding.check == row.check) {
        out << "  FAILED  " << row.title << ": "
            << hosting::TerminalText(finding.failure) << '\n';
        failed = true;
      }
    }
    if (!failed && hosts == 1 && row.between_hosts) {
      out << "  --      " << row.title << ": not checked (one host; run the "
          << "check on two at once, with --hosts 2)\n";
    } else if (!failed) {
      out << "  ok      " << row.title << '\n';
    }
  }
}

} // namespace ventrik_host
