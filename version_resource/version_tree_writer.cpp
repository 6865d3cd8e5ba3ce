// Lays out version trees block by block, each on a 4-byte boundary.
#include "version_resource/version_tree_writer.h"

#include "version_resource/version_format.h"
#include <cstdio>

namespace version_resource {

namespace {

// Turns a tree of blocks into little-endian bytes in one growing buffer. MakeTree builds the tree
// from a VersionInfo through the block helpers, and WriteWide or WriteNarrow passes the root to
// the recursive Write with an empty buffer. Write appends a block's header, key, value and
// children in that order, then goes back to fill in the lengths, which are known only once the
// children are out.
void Put16(std::vector<std::uint8_t> &out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Overwrites two bytes already in the buffer, so at + 1 must be below out.size().
void Set16(std::vector<std::uint8_t> &out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t> &out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Alignment counts from the start of the buffer, which is also the root's start; children begin on
// a multiple of 4, so it holds within each block too.
void Pad4(std::vector<std::uint8_t> &out) {
  while (out.size() % 4 != 0) {
    out.push_back(0);
  }
}

void PutText(std::vector<std::uint8_t> &out, const std::string &text,
             bool wide) {
  for (const char c : text) {
    if (wide) {
      // The cast to unsigned stops sign extension where char is signed: 0xE9 becomes 0x00E9, not
      // 0xFFE9.
      Put16(out, static_cast<std::uint8_t>(c));
    } else {
      out.push_back(static_cast<std::uint8_t>(c));
    }
  }
  if (wide) {
    Put16(out, 0);
  } else {
    out.push_back(0);
  }
}

// For a wide text block with key "A" and value "B", the header takes 6 bytes and the key 4,
// padding brings 10 to 12, and the value ends at 16: length 16, value length 2.
void Write(std::vector<std::uint8_t> &out, const Block &block, bool wide) {
  const std::size_t start = out.size();
  Put16(out, 0); // length, set below
  Put16(out, 0); // value length, set below
  if (wide) {
    Put16(out, block.text ? 1 : 0);
  }
  PutText(out, block.key, wide);
  Pad4(out);
  std::size_t value_length = 0;
  if (block.text) {
    PutText(out, block.text_value, wide);
    value_length = block.text_value.size() + 1; // characters, with the NUL
  } else {
    out.insert(out.end(), block.bytes_value.begin(), block.bytes_value.end());
    value_length = block.bytes_value.size();
  }
  for (const Block &child : block.children) {
    // Padding goes before a child, so it counts in the parent's length but not in the preceding
    // sibling's.
    Pad4(out);
    Write(out, child, wide);
  }
  // A length set on the block replaces just the stored number; the bytes laid out stay the same.
  Set16(out, start,
        block.length.value_or(static_cast<std::uint16_t>(out.size() - start)));
  Set16(out, start + 2,
        block.value_length.value_or(static_cast<std::uint16_t>(value_length)));
}

} // namespace

Block TextBlock(std::string key, std::string value) {
  Block block;
  block.key = std::move(key);
  block.text = true;
  block.text_value = std::move(value);
  return block;
}

Block BytesBlock(std::string key, std::vector<std::uint8_t> value,
                 std::vector<Block> children) {
  Block block;
  block.key = std::move(key);
  block.bytes_value = std::move(value);
  block.children = std::move(children);
  return block;
}

Block ParentBlock(std::string key, std::vector<Block> children) {
  return BytesBlock(std::move(key), {}, std::move(children));
}

std::vector<std::uint8_t> WriteWide(const Block &root) {
  std::vector<std::uint8_t> out;
  Write(out, root, true);
  return out;
}

std::vector<std::uint8_t> WriteNarrow(const Block &root) {
  std::vector<std::uint8_t> out;
  Write(out, root, false);
  return out;
}

std::vector<std::uint8_t> FixedFileInfo(const VersionInfo &info) {
  auto high = [](const std::array<std::uint16_t, 4> &v) {
    return static_cast<std::uint32_t>(v[0]) << 16 | v[1];
  };
  auto low = [](const std::array<std::uint16_t, 4> &v) {
    return static_cast<std::uint32_t>(v[2]) << 16 | v[3];
  };
  std::vector<std::uint8_t> out;
  Put32(out, kFixedInfoSignature);
  Put32(out, 0x00010000);
  Put32(out, high(info.file_version));
  Put32(out, low(info.file_version));
  Put32(out, high(info.product_version));
  Put32(out, low(info.product_version));
  Put32(out, info.file_flags_mask);
  Put32(out, info.file_flags);
  Put32(out, info.file_os);
  Put32(out, info.file_type);
  Put32(out, info.file_subtype);
  Put32(out, 0); // no file date
  Put32(out, 0);
  return out;
}

std::string TableKey(std::uint16_t language, std::uint16_t code_page) {
  char key[16];
  // Zero padding keeps the key at eight lowercase digits: 0x0409 and 0x04E4 give "040904e4".
  std::snprintf(key, sizeof key, "%04x%04x", language, code_page);
  return key;
}

Block MakeTree(const VersionInfo &info) {
  std::vector<Block> strings;
  for (const auto &[name, value] : info.strings) {
    strings.push_back(TextBlock(name, value));
  }
  std::vector<std::uint8_t> translation;
  // Language comes before code page, as in the table key, so the two name the same pair.
  Put16(translation, info.language);
  Put16(translation, info.code_page);
  return BytesBlock(
      "VS_VERSION_INFO", FixedFileInfo(info),
      {ParentBlock("StringFileInfo",
                   {ParentBlock(TableKey(info.language, info.code_page),
                                std::move(strings))}),
       ParentBlock("VarFileInfo", {BytesBlock("Translation", translation)})});
}

} // namespace version_resource
