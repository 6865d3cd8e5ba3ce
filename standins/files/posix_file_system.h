// The file interface over POSIX calls.
#pragma once

#include "file_system.h"

namespace files {

// The one POSIX file system of the process.
FileSystem &PosixFileSystem() noexcept;

} // namespace files
