// write_version_seeds DIR: writes the seed corpus of fuzz_version_reader,
// module files made by the test builder, each preceded by a query path
// (one length byte, then the path).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/module_file_builder.h"

namespace {

using test_modules::Bytes;
using version_resource::Block;

// Builds each seed in memory as a name and its bytes, then writes them all in a last loop. The
// same version tree goes into the containers in its wide or narrow encoding, and some seeds are
// damaged on purpose, through a file offset or the tree's own fields. Seed stores the path's
// length in one byte, so a path may have at most 255 characters.
Bytes Seed(const std::string &path, const Bytes &file) {
  Bytes out(1 + path.size() + file.size());
  out[0] = static_cast<std::uint8_t>(path.size());
  std::copy(path.begin(), path.end(), out.begin() + 1);
  std::copy(file.begin(), file.end(), out.begin() + 1 + path.size());
  return out;
}

Block Tree() {
  return version_resource::MakeTree(test_modules::StandardInfo(1, 2, 3, 4));
}

void Put32(Bytes &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_version_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string company = "\\StringFileInfo\\040904e4\\CompanyName";
  const Bytes wide = version_resource::WriteWide(Tree());
  const Bytes narrow = version_resource::WriteNarrow(Tree());

  std::vector<std::pair<std::string, Bytes>> seeds;
  seeds.emplace_back("elf64",
                     Seed(company, test_modules::WrapInElf(wide).bytes));
  seeds.emplace_back("elf32_big_endian",
                     Seed("\\", test_modules::WrapInElf(
                                    wide, {.elf64 = false, .big_endian = true})
                                    .bytes));
  seeds.emplace_back("pe32", Seed("\\VarFileInfo\\Translation",
                                  test_modules::WrapInPe(wide).bytes));
  seeds.emplace_back(
      "pe32_plus_narrow_tree",
      Seed(company, test_modules::WrapInPe(narrow, {.pe32_plus = true}).bytes));
  seeds.emplace_back("bare_tree", Seed("\\StringFileInfo", wide));
  seeds.emplace_back(
      "pe_languages",
      Seed(company,
           test_modules::WrapInPeResources(
               {{1, 0x0401, wide}, {1, 0x0000, narrow}, {2, 0x0409, wide}})
               .bytes));

  auto pe_loop = test_modules::WrapInPe(wide);
  // The root directory's 16-byte header is followed by its first entry, whose second field is at
  // 16 + 4 = 20. The high bit there marks a subdirectory and the rest is its offset, so 0 leads
  // back to the root itself.
  Put32(pe_loop.bytes, pe_loop.resource_directory + 20, 0x80000000u);
  seeds.emplace_back("pe_directory_loop", Seed(company, pe_loop.bytes));

  Block lying = Tree();
  // A reader that steps by a block's length would not move on from 0. The three bytes set last are
  // one short of two 16-bit values.
  lying.children[0].children[0].children[1].length = 0;
  lying.children[0].children[0].children[0].value_length = 0xFFFF;
  lying.children[1].children[0].bytes_value = {9, 4, 0xE4};
  seeds.emplace_back(
      "elf_lying_lengths",
      Seed(company,
           test_modules::WrapInElf(version_resource::WriteWide(lying)).bytes));

  Block deep = version_resource::TextBlock("Leaf", "x");
  std::string deep_path;
  for (int i = 0; i < 40; ++i) {
    deep = version_resource::ParentBlock("n", {deep});
    deep_path += "\\n";
  }
  // The outermost of the 40 nested blocks is the root, which a path does not name, so its 2
  // characters are cut: 39 names remain, then Leaf.
  seeds.emplace_back("deep_tree", Seed(deep_path.substr(2) + "\\Leaf",
                                       version_resource::WriteWide(deep)));

  for (const auto &[name, bytes] : seeds) {
    test_modules::WriteFile(dir + "/" + name, bytes);
  }
  return 0;
}
