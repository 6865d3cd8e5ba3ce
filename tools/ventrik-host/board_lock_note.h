// What "check-share" says of a board already in the directory it checks:
// a record without the lock file beside it, which writers who may not
// make files there need a sysop to make (prepare-board); or a lock file
// with other hard links, or one that others than its owner may link.
#pragma once

#include <string>

#include "platform/files/file_system.h"

namespace ventrik_host {

// The note for the board in `directory`; empty when there is nothing to
// say (no record there, or its lock file beside it that only its owner
// may link).
std::string BoardLockNote(files::FileSystem &fs, const std::string &directory);

} // namespace ventrik_host
