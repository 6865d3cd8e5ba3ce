// The first line of a file read as text, as the platform's text mode
// reads it: carriage returns are dropped and a Ctrl-Z ends the file.
#pragma once

#include <string>

#include "platform/files/file_system.h"

// The characters of `path` up to its first line feed (not included) or
// its end, whichever comes first; however long the line is, it is read
// once.  A file that opens but then fails to read is told apart from one
// that does not open: its record is still there, only unread.
struct FirstTextLine {
  enum class Outcome { kRead, kNotOpened, kReadFailed };
  Outcome outcome = Outcome::kNotOpened;
  std::string text; // the line, when it was read
};
FirstTextLine ReadFirstTextLine(files::FileSystem &fs, const std::string &path);
