// The first line of a file read as text, as the platform's text mode
// reads it: carriage returns are dropped and a Ctrl-Z ends the file.
#pragma once

#include <optional>
#include <string>

#include "file_system.h"

// The characters of `path` up to its first line feed (not included) or
// its end, whichever comes first; however long the line is, it is read
// once.  Nothing when the file does not open or cannot be read.
std::optional<std::string> ReadFirstTextLine(files::FileSystem &fs,
                                             const std::string &path);
