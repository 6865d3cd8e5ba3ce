// The first line of a file read as text.
#include "callcounter/first_text_line.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace {

constexpr char kEndOfFile = '\x1A'; // Ctrl-Z
constexpr std::size_t kChunk = 4096;

// The first `c` in [from, to), or null.
const char *Find(const char *from, const char *to, char c) {
  return static_cast<const char *>(
      std::memchr(from, c, static_cast<std::size_t>(to - from)));
}

// Closes the file on every way out.
class ReadingFile {
public:
  ReadingFile(files::FileSystem &fs, const std::string &path)
      : fs_(fs), handle_(fs.OpenForReading(path)) {}
  ~ReadingFile() {
    if (handle_ != files::kNoFile) {
      fs_.Close(handle_);
    }
  }
  ReadingFile(const ReadingFile &) = delete;
  ReadingFile &operator=(const ReadingFile &) = delete;

  bool IsOpen() const { return handle_ != files::kNoFile; }
  std::ptrdiff_t Read(char *buffer, std::size_t size) {
    return fs_.Read(handle_, buffer, size);
  }

private:
  files::FileSystem &fs_;
  files::Handle handle_;
};

} // namespace

FirstTextLine ReadFirstTextLine(files::FileSystem &fs,
                                const std::string &path) {
  using Outcome = FirstTextLine::Outcome;
  ReadingFile file(fs, path);
  if (!file.IsOpen()) {
    return {Outcome::kNotOpened, {}};
  }
  std::string line;
  char chunk[kChunk];
  for (;;) {
    const std::ptrdiff_t n = file.Read(chunk, sizeof chunk);
    if (n < 0) {
      return {Outcome::kReadFailed, {}};
    }
    if (n == 0) {
      return {Outcome::kRead, std::move(line)};
    }
    // The line ends at the first line feed or Ctrl-Z in this chunk, if any.
    const char *end = chunk + n;
    const char *stop = Find(chunk, end, '\n');
    if (const char *z = Find(chunk, stop ? stop : end, kEndOfFile)) {
      stop = z;
    }
    const char *limit = stop ? stop : end;
    // Copy the runs between carriage returns.
    for (const char *p = chunk; p < limit;) {
      const char *cr = Find(p, limit, '\r');
      const char *run_end = cr ? cr : limit;
      line.append(p, run_end);
      p = cr ? cr + 1 : limit;
    }
    if (stop != nullptr) {
      return {Outcome::kRead, std::move(line)};
    }
  }
}
