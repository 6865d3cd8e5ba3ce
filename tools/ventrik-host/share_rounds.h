// The rounds of "check-share": the call counter's own record update
// (RecordUpdate, over the same file interface) run again and again on a
// scratch record by every host at once.  On top of it only what a share
// check needs: a mark of the lock's holder, which a second holder at the
// same moment would find, and the count each host last wrote, which a
// later read older than it gives away as a stale record.
#pragma once

#include <cstdint>

#include "tools/ventrik-host/share_report.h"
#include "tools/ventrik-host/share_scratch.h"

namespace ventrik_host {

// What the rounds of one host saw.
struct RoundsSeen {
  unsigned saved = 0;          // rounds whose update was saved
  unsigned older_than_own = 0; // reads older than this host's last write
  unsigned others_seen = 0;    // reads of another host's record
  unsigned overlaps = 0;       // rounds that found another holder inside
  bool others_stopped = false; // a host did not get as far within the wait
};

// Makes `rounds` rounds, and then goes on until every one of `hosts` hosts
// has made its own, so that the rounds of all overlap.
RoundsSeen RunRounds(ShareScratch &scratch, unsigned rounds, unsigned hosts,
                     ShareReport &report);

// Once every host is done: the record must hold every update of every
// host.  One lost means a host read an old record under the lock.  A host
// that does not finish within the wait has stopped.
void CheckTotal(ShareScratch &scratch, RoundsSeen &seen, unsigned hosts,
                ShareReport &report);

} // namespace ventrik_host
