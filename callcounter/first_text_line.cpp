// The first line of a file read as text.
#include "callcounter/first_text_line.h"

#include <cstring>
#include <utility>

namespace {

constexpr char kEndOfFile = '\x1A'; // Ctrl-Z

// The first line feed or Ctrl-Z in [from, to), or null.
const char *LineEnd(const char *from, const char *to) {
  const std::size_t n = static_cast<std::size_t>(to - from);
  const char *lf = static_cast<const char *>(std::memchr(from, '\n', n));
  const char *z = static_cast<const char *>(std::memchr(
      from, kEndOfFile, static_cast<std::size_t>((lf ? lf : to) - from)));
  return z ? z : lf;
}

} // namespace

FirstTextLine ReadFirstTextLine(files::FileSystem &fs,
                                const files::OpenFile &file,
                                std::size_t limit) {
  using Outcome = FirstTextLine::Outcome;
  // One byte past the limit tells a line of exactly `limit` bytes from a
  // longer one.  The size bounds the reads, so a whole file takes one.
  const std::size_t want =
      file.size < limit + 1 ? static_cast<std::size_t>(file.size) : limit + 1;
  std::string bytes(want, '\0');
  std::size_t got = 0;
  const char *stop = nullptr;
  while (got < want && stop == nullptr) {
    std::size_t n = 0;
    const files::Error error =
        fs.Read(file.file, bytes.data() + got, want - got, n);
    if (error != files::Error::kNone) {
      return {Outcome::kReadFailed, {}, error};
    }
    if (n == 0) {
      break;
    }
    stop = LineEnd(bytes.data() + got, bytes.data() + got + n);
    got += static_cast<std::size_t>(n);
  }
  Outcome outcome = Outcome::kRead;
  const char *end = bytes.data() + got;
  if (stop == nullptr && got > limit) {
    outcome = Outcome::kTooLong;
    end = bytes.data() + limit;
  } else if (stop != nullptr) {
    end = stop;
  }
  std::string line;
  line.reserve(static_cast<std::size_t>(end - bytes.data()));
  for (const char *p = bytes.data(); p < end; ++p) {
    if (*p != '\r') {
      line += *p;
    }
  }
  return {outcome, std::move(line)};
}
