// How the call counter tells the host that a call's count was not saved:
// it sets the slot's caption, the host's own line for the slot, to
//     "Dorvane: call count not saved: <why>"
// or, when the count was saved but the sysop should know something,
//     "Dorvane: call count saved, but <what>"
// The next call that saves cleanly puts the plain caption back.  A host
// program may look for these texts to report the call's outcome.
#pragma once

inline constexpr char kPlainCaption[] = "Dorvane";
inline constexpr char kCountNotSaved[] = ": call count not saved: ";
inline constexpr char kCountSavedBut[] = ": call count saved, but ";
