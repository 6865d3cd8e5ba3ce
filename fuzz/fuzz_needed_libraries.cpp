// Fuzzes the reader of an ELF file's needed libraries: any bytes in, names
// that lie within the file out, and never a read beyond it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/validator/needed_libraries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  // A copy of exactly the input's size, so a read past it is seen.
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::size_t total = 0;
  for (const auto &name : validator::NeededLibraries(bytes)) {
    total += name.size();
  }
  if (total > size) {
    std::abort();
  }
  return 0;
}
