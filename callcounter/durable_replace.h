// Rewriting a whole file so that a crash or a power loss at any moment
// leaves either the old contents or the new ones, never a cut file.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/file_system.h"

// Writes `contents` to a new file beside `path`, syncs it, puts it in the
// place of `path` and syncs the directory.  On any failure before the
// replacement the new file is removed and `path` is as it was.  True once
// the new contents are in place and on the device.
bool ReplaceWholeFile(files::FileSystem &fs, const std::string &path,
                      std::string_view contents) noexcept;
