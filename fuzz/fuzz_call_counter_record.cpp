// Fuzzes reading the call counter's record file: arbitrary bytes, read in
// chunks of a size the input picks, give the first line as text mode
// reads it (checked against a plain reference), and the record that line
// holds writes out and reads back with the same count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "callcounter/call_counter_record.h"
#include "callcounter/first_text_line.h"
#include "tests/support/test_file_system.h"

namespace {

std::string Reference(std::string_view bytes) {
  std::string line;
  for (const char c : bytes) {
    if (c == '\n' || c == '\x1A') {
      break;
    }
    if (c != '\r') {
      line += c;
    }
  }
  return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::size_t chunk = data[0] % 8; // 0: whole reads
  const std::string_view bytes(reinterpret_cast<const char *>(data) + 1,
                               size - 1);

  files::TestFileSystem disk;
  disk.SetReadChunk(chunk);
  disk.Put("call_cnt.cfg", std::string(bytes));
  const auto line = ReadFirstTextLine(disk, "call_cnt.cfg");
  if (line.outcome != FirstTextLine::Outcome::kRead ||
      line.text != Reference(bytes) || disk.OpenFiles() != 0) {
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
