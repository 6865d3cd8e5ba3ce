// Fuzzes the dialog font's reader with a font file's bytes: FreeType reads
// them, and what it answers must measure text without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/dialog/dialog_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const auto measure = dialog::FontFileMeasure(
      std::string(reinterpret_cast<const char *>(data + 1), size - 1),
      1 + data[0] % 40);
  if (measure) {
    (void)(*measure)->Width(U"Total Calls : \u00C5ngstr\u00F6m \U0001F600");
    (void)(*measure)->Units();
  }
  return 0;
}
