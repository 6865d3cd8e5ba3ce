// The first line of a file read as text, as the platform's text mode
// reads it: carriage returns are dropped and a Ctrl-Z ends the file.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files/file_system.h"

// Far above any record the module writes: a longer first line is damage.
inline constexpr std::size_t kFirstLineLimit = 64 * 1024;

// The characters of the open `file` up to its first line feed (not
// included) or its end, whichever comes first, reading at most `limit`
// bytes and never past the size the file had when it was opened.  A line
// that does not end within `limit` bytes gives what was read and kTooLong;
// a read that fails gives kReadFailed, why, and no text.
struct FirstTextLine {
  enum class Outcome { kRead, kTooLong, kReadFailed };
  Outcome outcome = Outcome::kReadFailed;
  std::string text;                         // the line, when it was read
  files::Error error = files::Error::kNone; // why a read failed
};
FirstTextLine ReadFirstTextLine(files::FileSystem &fs,
                                const files::OpenFile &file,
                                std::size_t limit = kFirstLineLimit);
