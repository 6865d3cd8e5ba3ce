// The module files a version resource is found in: ELF sections and PE
// resource directories, whole, cut short and damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/module_file_builder.h"
#include "version_resource/module_version_block.h"
#include "version_resource/version_tree_writer.h"

namespace {

using test_modules::Bytes;
using version_resource::Block;

// Wraps one written version resource into ELF and PE files in memory and checks what
// FindVersionResource gives back. The tree is turned into bytes, and a container builder sets
// those bytes into a module. One parameterised test covers the whole files and their truncated
// copies. The damage tests patch a good file at offsets taken from its format and expect no
// result.
Block StandardTree() {
  return version_resource::MakeTree(test_modules::StandardInfo(1, 2, 3, 4));
}

struct Container {
  const char *name;
  Bytes (*wrap)(const Bytes &);
};

const Container kContainers[] = {
    {"Elf64", [](const Bytes &r) { return test_modules::WrapInElf(r).bytes; }},
    {"Elf32",
     [](const Bytes &r) {
       return test_modules::WrapInElf(r, {.elf64 = false}).bytes;
     }},
    {"Elf64BigEndian",
     [](const Bytes &r) {
       return test_modules::WrapInElf(r, {.big_endian = true}).bytes;
     }},
    {"Elf32BigEndian",
     [](const Bytes &r) {
       return test_modules::WrapInElf(r, {.elf64 = false, .big_endian = true})
           .bytes;
     }},
    {"Pe32", [](const Bytes &r) { return test_modules::WrapInPe(r).bytes; }},
    {"Pe32Plus",
     [](const Bytes &r) {
       return test_modules::WrapInPe(r, {.pe32_plus = true}).bytes;
     }},
};

class ContainerTest : public ::testing::TestWithParam<const Container *> {};

TEST_P(ContainerTest, FindsTheResourceAndNothingInAnyTruncatedCopy) {
  const Bytes resource = version_resource::WriteWide(StandardTree());
  const Bytes file = GetParam()->wrap(resource);
  const auto found = version_resource::module_file::FindVersionResource(file);
  ASSERT_TRUE(found);
  EXPECT_EQ(Bytes(found->begin(), found->end()), resource);
  // A file cut anywhere gives the whole resource or none.
  for (std::size_t n = 0; n < file.size(); ++n) {
    const Bytes cut(file.begin(), file.begin() + n);
    const auto in_cut = version_resource::module_file::FindVersionResource(cut);
    // A cut may drop only bytes the search does not need, so a miss passes, but a hit must carry
    // the full resource.
    if (in_cut) {
      EXPECT_EQ(Bytes(in_cut->begin(), in_cut->end()), resource) << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerTest, ::testing::ValuesIn([] {
                           std::vector<const Container *> all;
                           // By reference, because the test parameters keep these addresses: a
                           // copy would be gone after its step, while kContainers outlives the
                           // tests.
                           for (const auto &c : kContainers) {
                             all.push_back(&c);
                           }
                           return all;
                         }()),
                         [](const auto &info) { return info.param->name; });

// Writes the low byte first, as PE stores its fields: 0x9000 becomes 00 90 00 00. A bad offset
// throws from at().
void Put32(Bytes &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

TEST(PeResourceTest, DamagedDirectoriesGiveNoResource) {
  const Bytes resource = version_resource::WriteWide(StandardTree());
  const auto pe = test_modules::WrapInPe(resource);
  struct Damage {
    const char *what;
    std::size_t at;
    std::uint32_t value;
  };
  const std::size_t root = pe.resource_directory;
  // A directory is a 16-byte header and 8-byte entries, id before offset. With one entry each, the
  // type, name and language directories start at 0, 24 and 48, and the data entry at 72. Offsets
  // count from the root, and the high bit marks a subdirectory, so 0x80000000 leads back to the
  // root.
  const Damage damages[] = {
      {"type entry points back at the root", root + 20, 0x80000000u},
      {"name entry points back at the root", root + 24 + 20, 0x80000000u},
      {"language entry is a directory", root + 48 + 20, 0x80000000u | 48},
      {"type entry leads to data", root + 20, 72},
      {"subdirectory past the section", root + 20, 0x80000000u | 0x7FFFFFF0},
      {"no RT_VERSION type", root + 16, 3},
      {"data address outside every section", pe.data_entry, 0x9000},
      {"data size past the section", pe.data_entry + 4, 0x10000},
      {"data size past 4 GiB arithmetic", pe.data_entry + 4, 0xFFFFFFFFu},
      {"PE header past the file", 0x3C, 0xFFFFFFF0u},
  };
  for (const auto &d : damages) {
    Bytes bad = pe.bytes;
    Put32(bad, d.at, d.value);
    EXPECT_FALSE(version_resource::module_file::FindVersionResource(bad))
        << d.what;
  }
  // Entry counts far past the section, and no RT_VERSION among the entries
  // that are there: the search ends at the section's end.
  Bytes bad = pe.bytes;
  // Sets both 16-bit counts, named and numbered entries, to 65535: 131070 entries of 8 bytes,
  // about 1 MB. Type 3 keeps the first entry from matching.
  Put32(bad, root + 12, 0xFFFFFFFFu);
  Put32(bad, root + 16, 3);
  EXPECT_FALSE(version_resource::module_file::FindVersionResource(bad));
}

TEST(ElfSectionTest, DamagedHeadersGiveNoResource) {
  const Bytes resource = version_resource::WriteWide(StandardTree());
  const auto elf = test_modules::WrapInElf(resource);
  // The header of section 2, which holds the resource. The offsets used below, 24 for its file
  // offset and 32 for its size, are those of 64-bit ELF.
  const std::size_t version = elf.section_headers + 2 * elf.header_size;
  struct Damage {
    const char *what;
    std::size_t at;
    std::uint64_t value;
    std::size_t width;
  };
  // In the wrapping case, offset plus an all-ones size comes to offset - 1 in 64 bits, which a
  // check of the sum alone would accept.
  const Damage damages[] = {
      {"section offset past the file", version + 24, 0xFFFFFFFFFFFF0000u, 8},
      {"section size past the file", version + 32, 0x100000, 8},
      {"section size wraps", version + 32, 0xFFFFFFFFFFFFFFFFu, 8},
      {"section headers past the file", 0x28, 0x7FFFFFFF, 8},
      {"section count past the file", 0x3C, 0xFFFF, 2},
      {"name table index out of range", 0x3E, 7, 2},
      {"header size too small", 0x3A, 8, 2},
      {"name past the name table", version, 0x1000, 4},
      {"no section headers", 0x28, 0, 8},
  };
  for (const auto &d : damages) {
    Bytes bad = elf.bytes;
    // Writes only the field's own width: the 2-byte fields at 0x3A, 0x3C and 0x3E are neighbours,
    // and a wider write would damage two.
    for (std::size_t i = 0; i < d.width; ++i) {
      bad.at(d.at + i) = static_cast<std::uint8_t>(d.value >> (8 * i));
    }
    EXPECT_FALSE(version_resource::module_file::FindVersionResource(bad))
        << d.what;
  }
  // Another section name, or no name: no resource.
  EXPECT_FALSE(version_resource::module_file::FindVersionResource(
      test_modules::WrapInElf(resource, {.section_name = ".ventrik.versio"})
          .bytes));
}

TEST(ModuleFileTest, OtherFilesHoldNoResource) {
  const Bytes resource = version_resource::WriteWide(StandardTree());
  // The bare resource is among these: a whole tree, but with no container around it.
  for (const Bytes &other :
       {Bytes{}, Bytes{'M', 'Z'}, Bytes{0x7F, 'E', 'L', 'F'}, Bytes(resource),
        Bytes{'#', '!', '/', 'b', 'i', 'n'}}) {
    EXPECT_FALSE(version_resource::module_file::FindVersionResource(other));
  }
}

} // namespace
