// What "check-share" says of a board already in the directory it checks:
// a record without the lock file beside it, which writers who may not
// make files there need a sysop to make (prepare-board).
#pragma once

#include <string>

#include "platform/files/file_system.h"

namespace ventrik_host {

// The note for the board in `directory`; empty when there is nothing to
// say (no record there, or its lock file beside it).
std::string BoardLockNote(files::FileSystem &fs, const std::string &directory);

} // namespace ventrik_host
