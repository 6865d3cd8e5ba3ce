// A named section of an ELF module (the version section among them): 32-
// or 64-bit, either byte order.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "version_resource/module_version_block.h"

namespace version_resource::module_file {

namespace {

using bytes::Bytes;

// A section of this type takes up no bytes in the file, so its offset and size must not be used
// for reading.
constexpr std::uint32_t kShtNobits = 8;
// Stands in the file header when the index of the name table does not fit in 16 bits; the real
// index is then in the link field of section header 0.
constexpr std::uint16_t kShnXindex = 0xFFFF;

// Where the fields of the headers sit in each class.
struct Layout {
  std::uint64_t shoff, shentsize, shnum, shstrndx; // in the file header
  std::uint64_t header_size;                       // of a section header
  std::uint64_t sh_offset, sh_size, sh_link;       // in a section header
  bool wide;                                       // 64-bit addresses
};

// The values follow the order of Layout's fields. A section's name and type sit at 0 and 4 in both
// classes, so SectionAt has those two offsets fixed.
constexpr Layout kElf32{0x20, 0x2E, 0x30, 0x32, 40, 16, 20, 24, false};
constexpr Layout kElf64{0x28, 0x3A, 0x3C, 0x3E, 64, 24, 32, 40, true};

// Ties the bytes to their class and byte order, so the code below passes only offsets. A read past
// the end gives nothing.
struct Reader {
  Bytes file;
  const Layout &layout;
  bool big_endian;

  std::optional<std::uint16_t> Half(std::uint64_t at) const {
    return bytes::U16(file, at, big_endian);
  }
  std::optional<std::uint32_t> Word(std::uint64_t at) const {
    return bytes::U32(file, at, big_endian);
  }
  // An address or offset: 32 or 64 bits by class.
  std::optional<std::uint64_t> Address(std::uint64_t at) const {
    if (layout.wide) {
      return bytes::U64(file, at, big_endian);
    }
    const auto word = Word(at);
    return word ? std::optional<std::uint64_t>(*word) : std::nullopt;
  }
};

struct Section {
  std::uint32_t name = 0;
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t link = 0;
};

// All five fields must be readable; a header cut off by the end of the file gives nothing rather
// than a half-filled section.
std::optional<Section> SectionAt(const Reader &r, std::uint64_t at) {
  const auto name = r.Word(at);
  const auto type = r.Word(at + 4);
  const auto offset = r.Address(at + r.layout.sh_offset);
  const auto size = r.Address(at + r.layout.sh_size);
  const auto link = r.Word(at + r.layout.sh_link);
  if (!name || !type || !offset || !size || !link) {
    return std::nullopt;
  }
  return Section{*name, *type, *offset, *size, *link};
}

} // namespace

std::optional<Bytes> FindElfSection(Bytes file, std::string_view wanted) {
  // The 16 bytes make it possible to read the class and byte order at 4 and 5 below. The literal
  // is split because "\x7FE" would take the E as another hex digit.
  if (file.size() < 16 || std::memcmp(file.data(),
                                      "\x7F"
                                      "ELF",
                                      4) != 0) {
    return std::nullopt;
  }
  const Layout *layout = file[4] == 1   ? &kElf32
                         : file[4] == 2 ? &kElf64
                                        : nullptr;
  if (layout == nullptr || (file[5] != 1 && file[5] != 2)) {
    return std::nullopt;
  }
  const Reader r{file, *layout, file[5] == 2};

  const auto shoff = r.Address(layout->shoff);
  const auto entsize = r.Half(layout->shentsize);
  const auto shnum = r.Half(layout->shnum);
  const auto shstrndx = r.Half(layout->shstrndx);
  // Entries may be larger than the known header, since entsize serves as the stride, but not
  // smaller, or the fields of neighbours would overlap.
  if (!shoff || !entsize || !shnum || !shstrndx || *shoff == 0 ||
      *entsize < layout->header_size) {
    return std::nullopt;
  }
  // Many sections: the counts move into the first section header.
  const auto first = SectionAt(r, *shoff);
  if (!first) {
    return std::nullopt;
  }
  // A count of 0 in the file header means that the real one, say 70000, is in the size field of
  // section header 0.
  const std::uint64_t count = *shnum != 0 ? *shnum : first->size;
  const std::uint64_t names_index =
      *shstrndx == kShnXindex ? first->link : *shstrndx;
  // Divides instead of multiplying, as count times entsize could wrap. With 1000 bytes left and
  // entries of 64, 15 fit and a count of 16 is refused. After this each header up to `count` lies
  // inside the file.
  if (*shoff > file.size() || count > (file.size() - *shoff) / *entsize ||
      names_index >= count) {
    return std::nullopt;
  }
  const auto names = SectionAt(r, *shoff + names_index * *entsize);
  if (!names || names->type == kShtNobits) {
    return std::nullopt;
  }
  const auto name_table = bytes::Slice(file, names->offset, names->size);
  if (!name_table) {
    return std::nullopt;
  }

  // Entry 0 is reserved and names no section.
  for (std::uint64_t i = 1; i < count; ++i) {
    const auto section = SectionAt(r, *shoff + i * *entsize);
    if (!section) {
      return std::nullopt;
    }
    // The name, with its NUL, must lie inside the name table.
    if (section->name > name_table->size() ||
        name_table->size() - section->name < wanted.size() + 1 ||
        std::memcmp(name_table->data() + section->name, wanted.data(),
                    wanted.size()) != 0 ||
        (*name_table)[section->name + wanted.size()] != 0) {
      // For a name of 16 characters 17 bytes must be left, and the last must be 0, so a longer
      // name that merely starts the same does not match.
      continue;
    }
    // The first section of the name decides; a later one is not tried.
    if (section->type == kShtNobits) {
      return std::nullopt;
    }
    return bytes::Slice(file, section->offset, section->size);
  }
  return std::nullopt;
}

std::optional<Bytes> FindElfVersionSection(Bytes file) {
  return FindElfSection(file, kElfVersionSection);
}

} // namespace version_resource::module_file
