// Lays out the minimal ELF and PE files the tests and fuzz seeds use.
#include "tests/support/module_file_builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_modules {

namespace {

// Grows a byte buffer in the chosen byte order. Put appends, while PutAt fills in a field whose
// place was reserved earlier, once its value is known.
class Writer {
public:
  explicit Writer(bool big_endian = false) : big_endian_(big_endian) {}

  Bytes &bytes() { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

  void Put(std::uint64_t value, std::size_t width) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + width);
    PutAt(at, value, width);
  }
  // Overwrites bytes that exist already; at() throws past the end, which is why Put resizes first.
  // Bits of `value` above `width` bytes are dropped.
  void PutAt(std::size_t at, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
      // For 0x0102 in two bytes the shifts are 0 then 8 in little-endian order, giving 02 01, and
      // 8 then 0 in big-endian order, giving 01 02.
      const std::size_t shift = 8 * (big_endian_ ? width - 1 - i : i);
      bytes_.at(at + i) = static_cast<std::uint8_t>(value >> shift);
    }
  }
  void PutBytes(const Bytes &data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
  }
  void PutText(const std::string &text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
  }
  void PadTo(std::size_t alignment) {
    while (bytes_.size() % alignment != 0) {
      bytes_.push_back(0);
    }
  }
  // Never shrinks the buffer; the bytes it adds are zero, which the header code relies on for
  // fields it does not set.
  void Grow(std::size_t size) {
    if (bytes_.size() < size) {
      bytes_.resize(size);
    }
  }

private:
  Bytes bytes_;
  bool big_endian_;
};

} // namespace

// Lays out the ELF header, the resource, the name table and three section headers, in that order.
// The section headers come last, so their offset is patched into the ELF header afterwards.
ElfFile WrapInElf(const Bytes &resource, const ElfOptions &options) {
  const bool wide = options.elf64;
  const std::size_t word = wide ? 8 : 4; // addresses and offsets
  Writer w(options.big_endian);
  w.Put(0x7F, 1);
  w.PutBytes({'E', 'L', 'F', static_cast<std::uint8_t>(wide ? 2 : 1),
              static_cast<std::uint8_t>(options.big_endian ? 2 : 1), 1});
  w.Grow(16);
  w.Put(3, 2);             // ET_DYN
  w.Put(wide ? 62 : 3, 2); // x86-64 or i386
  w.Put(1, 4);             // EV_CURRENT
  w.Put(0, word);          // entry
  w.Put(0, word);          // no program headers
  const std::size_t shoff_at = w.size();
  w.Put(0, word);           // section headers, set below
  w.Put(0, 4);              // flags
  w.Put(wide ? 64 : 52, 2); // header size
  w.Put(0, 2);              // program header size
  w.Put(0, 2);              // program headers
  // This is the size of one section header, not of the ELF header. It must equal what the
  // `section` lambda writes: 16 bytes of fixed fields and six words, so 64 or 40.
  const std::size_t header_size = wide ? 64 : 40;
  w.Put(header_size, 2);
  w.Put(3, 2); // sections: null, names, version
  w.Put(1, 2); // the names are section 1
  // The 64-byte header is aligned already and the 52-byte one is padded to 64, so the resource
  // starts at offset 64 in both classes.
  w.PadTo(16);

  ElfFile out;
  out.resource = w.size();
  w.PutBytes(resource);
  const std::size_t names = w.size();
  // The leading NUL makes offset 0 the empty name. ".shstrtab" then sits at 1 and takes ten bytes
  // with its NUL, which puts the version section's name at 11, the number passed to `section`
  // below.
  w.Put(0, 1);
  w.PutText(".shstrtab");
  w.PutText(options.section_name);
  const std::size_t names_size = w.size() - names;
  w.PadTo(8);

  out.section_headers = w.size();
  out.header_size = header_size;
  w.PutAt(shoff_at, out.section_headers, word);
  auto section = [&](std::uint32_t name, std::uint32_t type,
                     std::uint64_t offset, std::uint64_t size) {
    w.Put(name, 4);
    w.Put(type, 4);
    w.Put(0, word); // flags
    w.Put(0, word); // address
    w.Put(offset, word);
    w.Put(size, word);
    w.Put(0, 4); // link
    w.Put(0, 4); // info
    w.Put(1, word);
    w.Put(0, word);
  };
  section(0, 0, 0, 0);
  section(1, 3, names, names_size);              // SHT_STRTAB
  section(11, 1, out.resource, resource.size()); // SHT_PROGBITS
  out.bytes = std::move(w.bytes());
  return out;
}

// The plain case: a single resource with name 1 and language 0x409.
PeFile WrapInPe(const Bytes &resource, const PeOptions &options) {
  return WrapInPeResources({{1, 0x409, resource}}, options);
}

PeFile WrapInPeResources(const std::vector<PeResource> &resources,
                         const PeOptions &options) {
  // The resource section: the three directory levels (type, name,
  // language), the data entries, the resources.  Consecutive resources of
  // one name share its language directory.
  std::vector<std::vector<const PeResource *>> names;
  for (const PeResource &r : resources) {
    // Only the previous group is compared, so names 1, 1, 2 make two groups but 1, 2, 1 make
    // three. Callers wanting one directory per name must keep its resources together.
    if (names.empty() || names.back().front()->name != r.name) {
      names.emplace_back();
    }
    names.back().push_back(&r);
  }
  constexpr std::uint32_t kDirectory = 16, kEntry = 8, kDataEntry = 16;
  const std::uint32_t names_at = kDirectory + kEntry;
  // Offsets here count from the start of the section. With one resource the name directory is at
  // 24, the language directory at 48, the data entry at 72 and the resource at 88.
  std::uint32_t at = names_at + kDirectory + kEntry * names.size();
  std::vector<std::uint32_t> languages_at;
  for (const auto &languages : names) {
    languages_at.push_back(at);
    at += kDirectory + kEntry * static_cast<std::uint32_t>(languages.size());
  }
  const std::uint32_t data_at = at;
  at += kDataEntry * static_cast<std::uint32_t>(resources.size());
  std::vector<std::uint32_t> resource_at;
  for (const PeResource &r : resources) {
    // Rounds up to a multiple of four: 88 stays, 90 becomes 92.
    at = (at + 3) & ~3u;
    resource_at.push_back(at);
    at += static_cast<std::uint32_t>(r.resource.size());
  }
  const std::size_t section_size = at;

  constexpr std::uint32_t kSectionRva = 0x1000;
  constexpr std::size_t kSectionOffset = 0x200;
  const std::size_t optional_size = options.pe32_plus ? 240 : 224;
  Writer w;
  w.PutBytes({'M', 'Z'});
  w.Grow(0x3C);
  w.Put(0x40, 4); // where the PE header is
  w.PutBytes({'P', 'E', 0, 0});
  w.Put(options.pe32_plus ? 0x8664 : 0x14C, 2);
  w.Put(1, 2); // one section
  w.Put(0, 4);
  w.Put(0, 4);
  w.Put(0, 4);
  w.Put(optional_size, 2);
  w.Put(0x2102, 2); // executable, 32-bit, DLL
  const std::size_t optional = w.size();
  w.Grow(optional + optional_size);
  w.PutAt(optional, options.pe32_plus ? 0x20B : 0x10B, 2);
  w.PutAt(optional + 32, 0x1000, 4); // section alignment
  w.PutAt(optional + 36, 0x200, 4);  // file alignment
  const std::size_t directories = optional + (options.pe32_plus ? 112 : 96);
  w.PutAt(directories - 4, 16, 4); // sixteen data directories
  // The resource table is the third data directory, index 2, and each takes eight bytes.
  const std::size_t resource_directory_at = directories + 2 * 8;

  // Rounds up to the file alignment of 0x200, so a section of 0x58 bytes takes 0x200 in the file.
  // The unrounded size goes into the headers as the section's virtual size.
  const std::size_t raw_size = (section_size + 0x1FF) & ~std::size_t{0x1FF};
  w.PutAt(resource_directory_at, kSectionRva, 4);
  w.PutAt(resource_directory_at + 4, section_size, 4);

  w.PutBytes({'.', 'r', 's', 'r', 'c', 0, 0, 0});
  w.Put(section_size, 4);
  w.Put(kSectionRva, 4);
  w.Put(raw_size, 4);
  w.Put(kSectionOffset, 4);
  w.Put(0, 4);
  w.Put(0, 4);
  w.Put(0, 2);
  w.Put(0, 2);
  w.Put(0x40000040, 4); // initialised data, readable
  // Grow would not move anything if the headers ran past this point, and the section would then
  // overwrite them. They end at 0x160, or at 0x170 for PE32+.
  if (w.size() > kSectionOffset) {
    throw std::logic_error("PE headers too long");
  }
  w.Grow(kSectionOffset + raw_size);

  // Sets only the count of ID entries; the count of named entries before it stays zero.
  auto directory = [&](std::uint32_t offset, std::size_t ids) {
    w.PutAt(kSectionOffset + offset + 14, ids, 2); // ID entries
  };
  // The high bit of `target` marks the offset of a further directory; without it the offset is
  // that of a data entry.
  auto entry = [&](std::uint32_t offset, std::uint32_t id,
                   std::uint32_t target) {
    w.PutAt(kSectionOffset + offset, id, 4);
    w.PutAt(kSectionOffset + offset + 4, target, 4);
  };
  directory(0, 1);
  entry(kDirectory, 16, 0x80000000u | names_at); // RT_VERSION
  directory(names_at, names.size());
  // Runs on across the groups. As these keep the order of `resources`, it picks the data entry and
  // the `resource_at` offset belonging to names[n][l].
  std::size_t index = 0;
  for (std::size_t n = 0; n < names.size(); ++n) {
    entry(names_at + kDirectory + kEntry * static_cast<std::uint32_t>(n),
          names[n].front()->name, 0x80000000u | languages_at[n]);
    directory(languages_at[n], names[n].size());
    for (std::size_t l = 0; l < names[n].size(); ++l, ++index) {
      const std::uint32_t data =
          data_at + kDataEntry * static_cast<std::uint32_t>(index);
      entry(languages_at[n] + kDirectory +
                kEntry * static_cast<std::uint32_t>(l),
            names[n][l]->language, data);
      // Unlike the directory offsets, a data entry holds an address in the loaded image, so the
      // section's RVA is added here, while the copy below uses its file offset.
      w.PutAt(kSectionOffset + data, kSectionRva + resource_at[index], 4);
      w.PutAt(kSectionOffset + data + 4, names[n][l]->resource.size(), 4);
      std::copy(names[n][l]->resource.begin(), names[n][l]->resource.end(),
                w.bytes().begin() + static_cast<std::ptrdiff_t>(
                                        kSectionOffset + resource_at[index]));
    }
  }

  PeFile out;
  out.resource_directory = kSectionOffset;
  out.data_entry = kSectionOffset + data_at;
  // Reports the first resource. With none, `at` is still the end of the directories, so this
  // equals `data_entry`.
  out.resource = kSectionOffset + (resource_at.empty() ? at : resource_at[0]);
  out.bytes = std::move(w.bytes());
  return out;
}

version_resource::VersionInfo StandardInfo(std::uint16_t a, std::uint16_t b,
                                           std::uint16_t c, std::uint16_t d,
                                           const std::string &company) {
  version_resource::VersionInfo info;
  info.file_version = {a, b, c, d};
  info.product_version = {a, b, c, d};
  const std::string dotted = std::to_string(a) + "." + std::to_string(b) + "." +
                             std::to_string(c) + "." + std::to_string(d);
  info.strings = {{"CompanyName", company},
                  {"FileDescription", "Test module"},
                  {"FileVersion", dotted},
                  {"InternalName", "Tester"},
                  {"OriginalFilename", "tester.dll"}};
  return info;
}

Bytes StandardResource(const version_resource::VersionInfo &info) {
  return version_resource::WriteWide(version_resource::MakeTree(info));
}

void WriteFile(const std::string &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here too, since writing to a failed stream leaves it failed.
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

// A file that cannot be opened gives no bytes, just as an empty file does.
Bytes ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace test_modules
