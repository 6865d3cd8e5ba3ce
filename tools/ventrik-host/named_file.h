// Files named on the command line, checked before they are used: a
// directory, a named pipe or a device given as a module or a script is
// refused at once (loading or reading one would run nothing, or wait for
// ever).
#pragma once

#include <string>

namespace ventrik_host {

// Why `path` is no file to read (missing, a directory, a pipe, a device),
// naming it; empty when it is a regular file, or a link to one.
std::string UnusableFile(const std::string &path);

} // namespace ventrik_host
