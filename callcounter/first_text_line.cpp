// The first line of a file read as text.
#include "first_text_line.h"

#include <cstddef>

namespace {

constexpr char kEndOfFile = '\x1A'; // Ctrl-Z
constexpr std::size_t kChunk = 4096;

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

std::optional<std::string> ReadFirstTextLine(files::FileSystem &fs,
                                             const std::string &path) {
  ReadingFile file(fs, path);
  if (!file.IsOpen()) {
    return std::nullopt;
  }
  std::string line;
  char chunk[kChunk];
  for (;;) {
    const std::ptrdiff_t n = file.Read(chunk, sizeof chunk);
    if (n < 0) {
      return std::nullopt;
    }
    if (n == 0) {
      return line;
    }
    const char *p = chunk;
    const char *const end = chunk + n;
    while (p != end) {
      // Copy the run up to the next character text mode treats specially.
      const char *run = p;
      while (p != end && *p != '\n' && *p != '\r' && *p != kEndOfFile) {
        ++p;
      }
      line.append(run, p);
      if (p == end) {
        break;
      }
      if (*p != '\r') {
        return line; // a line feed or the end of the text
      }
      ++p;
    }
  }
}
