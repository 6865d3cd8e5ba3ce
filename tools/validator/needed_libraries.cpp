// DT_NEEDED from the section headers: the dynamic section and the string
// table it links to, every offset checked against the file.
#include "tools/validator/needed_libraries.h"

#include <algorithm>
#include <optional>

#include "tools/validator/mapped_module.h"

namespace validator {
namespace {

constexpr std::uint32_t kDynamicSection = 6; // SHT_DYNAMIC
constexpr std::uint64_t kNeeded = 1;         // DT_NEEDED
constexpr std::uint64_t kNull = 0;           // DT_NULL
// A module's dynamic section is small; a damaged count must not loop long.
constexpr std::uint64_t kMostEntries = 1 << 16;
// Bounds the search for a name's end in a damaged string table.
constexpr std::size_t kLongestName = 4096;

// Reads numbers and text in the file's own byte order and word size. A position outside the file
// gives nullopt, so callers can pass offsets straight from a damaged header.
class Reader {
public:
  Reader(std::span<const std::uint8_t> bytes, bool wide, bool big)
      : bytes_(bytes), wide_(wide), big_(big) {}

  std::optional<std::uint64_t> Unsigned(std::uint64_t at, int size) const {
    // Compared by subtraction, as `at + size` could wrap for a huge `at` and seem to fit.
    if (at > bytes_.size() ||
        static_cast<std::uint64_t>(size) > bytes_.size() - at) {
      return std::nullopt;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
      // Takes the most significant byte first in either order: the little-endian bytes 06 00 00 00
      // are read from the last to the first and give 6.
      const std::uint64_t byte = bytes_[at + (big_ ? i : size - 1 - i)];
      value = (value << 8) | byte;
    }
    return value;
  }
  // A word of the file's class: 4 or 8 bytes.
  std::optional<std::uint64_t> Word(std::uint64_t at) const {
    return Unsigned(at, wide_ ? 8 : 4);
  }
  bool Wide() const noexcept { return wide_; }

  std::optional<std::string> Text(std::uint64_t at, std::uint64_t end) const {
    end = std::min<std::uint64_t>(end, bytes_.size());
    std::string text;
    for (std::uint64_t i = at; i < end && text.size() < kLongestName; ++i) {
      if (bytes_[i] == 0) {
        return text;
      }
      text += static_cast<char>(bytes_[i]);
    }
    // No zero byte before the end or the length limit: a cut-off name is dropped, not returned in
    // part.
    return std::nullopt;
  }

private:
  std::span<const std::uint8_t> bytes_;
  bool wide_, big_;
};

struct Section {
  std::uint32_t type = 0;
  std::uint32_t link = 0;
  std::uint64_t offset = 0, size = 0, entry_size = 0;
};

std::optional<Section> SectionAt(const Reader &r, std::uint64_t at) {
  Section s;
  // The type is at offset 4 in both classes; the fields after it move with the word size.
  const auto type = r.Unsigned(at + 4, 4);
  if (!type) {
    return std::nullopt;
  }
  s.type = static_cast<std::uint32_t>(*type);
  // Elf64_Shdr: offset at 24, size at 32, link at 40, entsize at 56;
  // Elf32_Shdr: offset at 16, size at 20, link at 24, entsize at 36.
  const auto offset = r.Word(at + (r.Wide() ? 24 : 16));
  const auto size = r.Word(at + (r.Wide() ? 32 : 20));
  const auto link = r.Unsigned(at + (r.Wide() ? 40 : 24), 4);
  const auto entry = r.Word(at + (r.Wide() ? 56 : 36));
  if (!offset || !size || !link || !entry) {
    return std::nullopt;
  }
  s.offset = *offset;
  s.size = *size;
  s.link = static_cast<std::uint32_t>(*link);
  s.entry_size = *entry;
  return s;
}

} // namespace

std::vector<std::string> NeededLibraries(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> out;
  if (bytes.size() < 16 || bytes[0] != 0x7F || bytes[1] != 'E' ||
      bytes[2] != 'L' || bytes[3] != 'F' || (bytes[4] != 1 && bytes[4] != 2) ||
      (bytes[5] != 1 && bytes[5] != 2)) {
    return out;
  }
  const Reader r(bytes, bytes[4] == 2, bytes[5] == 2);
  // e_shoff, e_shentsize, e_shnum.
  const auto table = r.Word(r.Wide() ? 40 : 32);
  const auto entry = r.Unsigned(r.Wide() ? 58 : 46, 2);
  const auto count = r.Unsigned(r.Wide() ? 60 : 48, 2);
  // An entry smaller than a section header would make neighbouring headers overlap. A larger one
  // is accepted, as the table is stepped through by the file's own entry size.
  if (!table || !entry || !count || *entry < (r.Wide() ? 64u : 40u)) {
    return out;
  }
  for (std::uint64_t i = 0; i < *count; ++i) {
    const auto dynamic = SectionAt(r, *table + i * *entry);
    if (!dynamic || dynamic->type != kDynamicSection) {
      continue;
    }
    // The link of a dynamic section is the index of the section that holds its strings.
    const auto strings = SectionAt(r, *table + dynamic->link * *entry);
    if (!strings) {
      return out;
    }
    // A dynamic entry is a tag and a value of one word each, so the value lies half a step after
    // the tag.
    const std::uint64_t step = r.Wide() ? 16 : 8;
    const std::uint64_t entries = std::min(dynamic->size / step, kMostEntries);
    for (std::uint64_t j = 0; j < entries; ++j) {
      const auto tag = r.Word(dynamic->offset + j * step);
      const auto value = r.Word(dynamic->offset + j * step + step / 2);
      if (!tag || !value || *tag == kNull) {
        break;
      }
      // The value of a needed entry is an offset into the string table; one beyond the table's
      // size is skipped, and the entries after it are still read.
      if (*tag != kNeeded || *value >= strings->size) {
        continue;
      }
      const std::uint64_t start = strings->offset + *value;
      if (start < strings->offset) { // wrapped
        continue;
      }
      if (auto name = r.Text(start, strings->offset + strings->size)) {
        out.push_back(std::move(*name));
      }
    }
    // The first dynamic section settles the result; later ones are not looked at.
    return out;
  }
  return out;
}

std::vector<std::string> NeededLibrariesOf(const std::string &path) {
  // Mapped, not read: the headers and two sections are all that is used.
  std::vector<std::string> needed;
  // When the file cannot be mapped the callback does not run and `needed` stays empty.
  WithMappedModule(path, [&](std::span<const std::uint8_t> bytes) {
    needed = NeededLibraries(bytes);
  });
  return needed;
}

std::vector<std::string> SanitizerRuntimes(std::vector<std::string> needed) {
  std::vector<std::string> out;
  // The outer loop goes over the stems, so their order decides the result: libubsan.so.1,
  // libc.so.6, libasan.so.8 gives libasan.so.8, libubsan.so.1. A name needed twice is listed once.
  for (const char *stem :
       {"libasan.so", "libclang_rt.asan", "libubsan.so", "libclang_rt.ubsan"}) {
    for (const std::string &name : needed) {
      if (name.starts_with(stem) &&
          std::find(out.begin(), out.end(), name) == out.end()) {
        out.push_back(name);
      }
    }
  }
  return out;
}

} // namespace validator
