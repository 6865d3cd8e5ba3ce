// Fuzzes reading the call counter's record file: arbitrary bytes, read in
// chunks of a size the input picks and up to a limit it picks, give the
// first line as text mode reads it (checked against a plain reference), and
// the record that line holds writes out and reads back with the same count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "callcounter/call_counter_record.h"
#include "callcounter/first_text_line.h"
#include "tests/support/test_file_system.h"

namespace {

// The line and whether it ended within `limit` bytes.
std::pair<std::string, bool> Reference(std::string_view bytes,
                                       std::size_t limit) {
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\x1A') {
      return {line, true};
    }
    if (i == limit) {
      return {line, false};
    }
    if (c != '\r') {
      line += c;
    }
  }
  return {line, true};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::size_t chunk = data[0] % 8; // 0: whole reads
  // A small limit reaches the long-line path with short inputs too; 0:
  // the module's own.
  const std::size_t limit = data[1] == 0 ? kFirstLineLimit : data[1];
  const std::string_view bytes(reinterpret_cast<const char *>(data) + 2,
                               size - 2);

  files::TestFileSystem disk;
  disk.SetReadChunk(chunk);
  disk.Put("call_cnt.cfg", std::string(bytes));
  files::Place place;
  files::OpenFile file;
  if (disk.Find("call_cnt.cfg", place) != files::Error::kNone ||
      disk.Open(place, "call_cnt.cfg", file) != files::Error::kNone) {
    std::abort();
  }
  const auto line = ReadFirstTextLine(disk, file, limit);
  disk.Close(file.file);
  const auto [text, ended] = Reference(bytes, limit);
  const auto outcome =
      ended ? FirstTextLine::Outcome::kRead : FirstTextLine::Outcome::kTooLong;
  if (line.outcome != outcome || line.text != text || disk.OpenFiles() != 0) {
    std::abort();
  }

  const CallCounterRecord record = CallCounterRecord::FromLine(line.text);
  if (record.name.size() > line.text.size()) {
    std::abort(); // a field is never longer than its line
  }
  const CallCounterRecord again = CallCounterRecord::FromLine(record.Text());
  if (again.count != record.count) {
    std::abort();
  }
  return 0;
}
