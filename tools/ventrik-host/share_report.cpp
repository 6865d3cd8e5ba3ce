// What "check-share" found, one line a check, and its verdict.
#include "tools/ventrik-host/share_report.h"

#include "tools/hosting/terminal_text.h"

namespace ventrik_host {
namespace {

// What a client must not cache for a host that takes the lock to read the
// record the last holder saved.
const char kNoCaching[] =
    "no name, attribute or data cached from before the lock: GlusterFS "
    "--entry-timeout=0 --attribute-timeout=0 --fopen-keep-cache=false with "
    "performance.stat-prefetch and performance.open-behind off; NFS "
    "actimeo=0, lookupcache=none, cto; SMB cache=none, actimeo=0";

// Ties a check to the words printed for it. Print walks these rows rather than the findings, so a
// finding whose check had no row would make Fit() false with no line to explain why.
struct CheckRow {
  ShareCheck check;
  const char *title;
  bool between_hosts; // only a run on several hosts at once makes it
  const char *change; // what to change when it fails
};

// The order of the rows is the order of the report, whatever order the findings came in. Every
// value of ShareCheck has one row here, and a new value needs its own.
const CheckRow kChecks[] = {
    {ShareCheck::kExclusiveCreate, "exclusive create", false,
     "an exclusive create decided by the server, never by a client's "
     "cache"},
    {ShareCheck::kProcessLock, "a lock between two processes", false,
     "advisory byte-range locks on: never nolock, local_lock or nobrl"},
    {ShareCheck::kMeeting, "meeting the other hosts", true,
     "the same --hosts on every host, each started within --wait of the "
     "first, against the same directory; a host that stopped says why in "
     "its own output"},
    {ShareCheck::kUpdates, "record updates under the lock", false, kNoCaching},
    {ShareCheck::kLockBetweenHosts, "a lock between hosts", true,
     "locks that reach the server (NFSv4, or NFSv3 with lockd and statd; "
     "never nolock, local_lock or nobrl), and no name cached from before "
     "the lock (GlusterFS --entry-timeout=0, NFS lookupcache=none, SMB "
     "actimeo=0)"},
    {ShareCheck::kLatestRecord, "the latest record after taking the lock",
     false, kNoCaching},
    {ShareCheck::kOtherHosts, "every other host's verdict", true,
     "what the other hosts' own output names"},
};

} // namespace

// One check may be recorded several times; the first match settles it.
bool ShareReport::Failed(ShareCheck check) const {
  for (const Finding &finding : findings_) {
    if (finding.check == check) {
      return true;
    }
  }
  return false;
}

// Every finding of a check gets its own FAILED line, but the advice follows once. If RunRounds and
// CheckTotal both record kLatestRecord, that check prints two failures and one "to change" line.
void ShareReport::Print(std::ostream &out, unsigned hosts) const {
  for (const CheckRow &row : kChecks) {
    for (const Finding &finding : findings_) {
      if (finding.check == row.check) {
        // The failure text can carry paths and file system messages, so it goes through
        // TerminalText; titles and advice are constants of this file.
        out << "  FAILED  " << row.title << ": "
            << hosting::TerminalText(finding.failure) << '\n';
      }
    }
    if (Failed(row.check)) {
      out << "          to change: " << row.change << " (README, "
          << kShareSection << ")\n";
    } else if (hosts == 1 && row.between_hosts) {
      // Failed is asked first, so a between_hosts check that did fail in a run of one host, as
      // RunRounds can report kLockBetweenHosts, shows its failure and not this line.
      out << "  --      " << row.title << ": not checked (one host)\n";
    } else {
      // The report stores failures only, so a pass is the absence of a finding.
      out << "  ok      " << row.title << '\n';
    }
  }
}

void ShareReport::PrintVerdict(std::ostream &out, const std::string &directory,
                               unsigned hosts) const {
  const std::string dir = hosting::TerminalText(directory);
  // A single finding of any check, a missed meeting included, is enough to refuse the directory.
  if (!Fit()) {
    out << "NOT fit for a board: " << dir
        << " lacks what the checks above name; hosts sharing a board there "
           "would lose or repeat counts.  The README's section "
        << kShareSection << " gives the settings of each share.\n";
  } else if (hosts == 1) {
    out << "Fit for a board on this host alone: " << dir
        << " carries what one host's calls rely on.  Whether locks hold and "
           "a saved record is seen between machines was NOT checked: run "
           "check-share on two of them at once (--hosts 2 on each) before "
           "hosts on several machines share a board there.\n";
  } else {
    out << "Fit for a board: " << dir
        << " carries every property the call counter relies on, between "
        << hosts << " hosts at once.\n";
  }
}

} // namespace ventrik_host
