// What the call counter said on a slot's caption about saving the call's
// count (callcounter/count_not_saved.h), in the words "call" and "session"
// report it with.
#pragma once

#include <string>

namespace ventrik_host {

struct CountSaving {
  // "the count was not saved: <why>" or "the count was saved, but <what>",
  // made safe for a terminal; empty when the caption says neither.
  std::string said;
  bool not_saved = false; // the call's status is kCountNotSaved
};

CountSaving ReadCountSaving(const std::string &caption);

} // namespace ventrik_host
