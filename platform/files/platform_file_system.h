// The file interface over the platform's own calls: POSIX
// (posix_file_system.cpp) or Windows (windows_file_system.cpp).
#pragma once

#include "platform/files/file_system.h"

namespace files {

// The one platform file system of the process.
FileSystem &PlatformFileSystem() noexcept;

} // namespace files
