/// @file
/// The file interface over the platform's own calls: POSIX
/// (platform_file_system_posix.cpp) or Windows
/// (platform_file_system_windows.cpp).
#pragma once

#include "platform/files/file_system.h"

namespace files {

/// The one platform file system of the process.
FileSystem &PlatformFileSystem() noexcept;

} // namespace files
