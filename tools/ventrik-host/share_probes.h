// The checks of "check-share" that one host makes on its own, each of one
// property the record update relies on: that an exclusive create is
// decided once, and that a lock one process holds keeps another out until
// that process ends.
#pragma once

#include "tools/ventrik-host/share_report.h"
#include "tools/ventrik-host/share_scratch.h"

namespace ventrik_host {

void CheckExclusiveCreate(ShareScratch &scratch, ShareReport &report);
void CheckProcessLock(ShareScratch &scratch, ShareReport &report);

} // namespace ventrik_host
