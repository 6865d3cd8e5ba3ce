// "call" and "session" on the module's instrumented copy (--checked):
// NAME.checked.so beside the module, which ventrik_add_plugin builds with
// AddressSanitizer and UBSan.
//
// The sanitizers' runtimes must be the first libraries of a process, so
// the command does not load the copy itself: it runs again, in a child
// process, with the runtimes the copy names preloaded, their reports
// written to a scratch directory, and the copy in the module's place.
// The child tells the parent which event it is in; a report becomes the
// command's failure, in the validator's words, naming that event.
#pragma once

#include <string>

#include "result/result.h"

namespace ventrik_host {

// What --checked makes of a command whose module is `module`: in the
// child, the copy's path, to load in the module's place; in the parent,
// the status the command ends with (the child's, or a failure said), as
// the error.
result::Result<std::string, int> RunChecked(const std::string &command,
                                            const std::string &module);

// In the child: the event the command begins now ("script.session:5",
// "the call"), for the parent to name if the copy fails there.  Nothing
// elsewhere.
void CheckedEventBegins(const std::string &where);

} // namespace ventrik_host
