// Writes version resources: trees of VS_VERSIONINFO blocks.
//
// The build uses it to give our modules their version resource; the tests
// and the fuzz seeds use it to make resources of every shape, damaged ones
// included (a block can be given lengths that lie).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace version_resource {

// One block of a tree.  The value is text (written with its NUL) or bytes.
struct Block {
  std::string key;
  bool text = false;
  std::string text_value;
  std::vector<std::uint8_t> bytes_value;
  std::vector<Block> children;
  // Written in place of the lengths the writer works out.
  std::optional<std::uint16_t> length;
  std::optional<std::uint16_t> value_length;
};

// A String block; a block with a binary value; a block with only children.
Block TextBlock(std::string key, std::string value);
Block BytesBlock(std::string key, std::vector<std::uint8_t> value,
                 std::vector<Block> children = {});
Block ParentBlock(std::string key, std::vector<Block> children);

// The 32-bit encoding (type word, UTF-16 keys and texts; 8-bit characters
// are written as the UTF-16 characters of the same number), and the 16-bit
// one (8-bit keys and texts).
std::vector<std::uint8_t> WriteWide(const Block &root);
std::vector<std::uint8_t> WriteNarrow(const Block &root);

// What a module's version resource says.
struct VersionInfo {
  std::array<std::uint16_t, 4> file_version{};
  std::array<std::uint16_t, 4> product_version{};
  std::uint32_t file_flags_mask = 0x3F;
  std::uint32_t file_flags = 0;
  std::uint32_t file_os = 0;   // VOS_UNKNOWN
  std::uint32_t file_type = 2; // VFT_DLL
  std::uint32_t file_subtype = 0;
  std::uint16_t language = 0x0409;
  std::uint16_t code_page = 0x04E4;
  // The string table's entries, in order.
  std::vector<std::pair<std::string, std::string>> strings;
};

// The 52-byte fixed record.
std::vector<std::uint8_t> FixedFileInfo(const VersionInfo &info);

// The standard tree: VS_VERSION_INFO with the fixed record, one string
// table keyed by language and code page, and VarFileInfo\Translation.
Block MakeTree(const VersionInfo &info);

// The string table's key: language and code page as eight hex digits.
std::string TableKey(std::uint16_t language, std::uint16_t code_page);

} // namespace version_resource
