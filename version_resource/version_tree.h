// Reads a version resource: the tree of VS_VERSIONINFO blocks.
//
// Each block has a length, a value length, a key and a value, then its
// children, each starting on a 4-byte boundary counted from the start of
// the tree.  Two encodings exist: the 32-bit one (a type word, UTF-16 keys
// and texts) that PE modules and our ELF modules carry, and the older
// 16-bit one (8-bit keys and texts, no type word).  Keys and texts come out
// as 8-bit text either way.
//
// Nothing here trusts the bytes: a block that is shorter than its header,
// longer than what holds it, or has no end to its key ends the walk at that
// block, and everything before it still counts.  Offsets are 64-bit and
// counted from the start of the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "version_resource/byte_reader.h"

namespace version_resource::version_tree {

enum class Encoding {
  kWide,   // 32-bit: type word, UTF-16 key and texts
  kNarrow, // 16-bit: 8-bit key and texts
};

struct Node {
  std::uint64_t begin = 0; // the block's first byte
  std::uint64_t end = 0;   // one past its last, as its length says
  std::string key;
  // The value: text (a String's) or bytes.  `value_bytes` is what of it
  // lies inside the block; `value_length` is what VerQueryValue reports:
  // characters for text, bytes otherwise.
  bool text = false;
  std::uint64_t value_begin = 0;
  std::uint64_t value_bytes = 0;
  std::uint32_t value_length = 0;
  std::uint64_t children_begin = 0;
  // Where it sits: 0 for the root; texts are the values at depth 3 under
  // StringFileInfo.
  std::uint32_t depth = 0;
  bool in_string_info = false;
};

class Tree {
public:
  explicit Tree(bytes::Bytes block) noexcept;

  Encoding encoding() const noexcept { return encoding_; }
  bytes::Bytes block() const noexcept { return block_; }

  // The root block, or nothing when the bytes hold no readable tree.
  std::optional<Node> Root() const;
  // The first child of `parent`, and the one after `child`; nothing at the
  // end or at a child that does not fit.
  std::optional<Node> FirstChild(const Node &parent) const;
  std::optional<Node> NextChild(const Node &parent, const Node &child) const;

  // Whether the blocks hold together: the children of the root and of
  // every block without a value fill their parent to its end (zero bytes
  // of padding aside).  A length that lies somewhere in the tree leaves
  // bytes that are no block; such a tree is damaged.  The children of a
  // block with a value (a String, a Var) are not looked at: resource
  // compilers disagree on how a value's length is counted.
  bool HoldsTogether() const;

  // The block a path names: "\" (or "") is the root, each further key
  // after a backslash names a child.  Keys compare without regard to ASCII
  // case; of equal keys the first counts.
  std::optional<Node> Find(std::string_view path) const;

  // The value's bytes as they stand in the tree.
  bytes::Bytes Value(const Node &node) const noexcept;
  // A text value as 8-bit text, up to its first NUL.  UTF-16 characters
  // beyond 8 bits become '?'.
  std::string Text(const Node &node) const;
  // The same text whole, as UTF-8 (the 16-bit form's 8-bit texts as they
  // are); a lone surrogate becomes U+FFFD.
  std::string Utf8Text(const Node &node) const;

private:
  std::optional<Node> ReadNode(std::uint64_t at, std::uint64_t limit,
                               const Node *parent) const;

  bytes::Bytes block_;
  Encoding encoding_;
};

// ASCII case-insensitive equality, as the platform compares keys.
bool KeyEquals(std::string_view a, std::string_view b) noexcept;

} // namespace version_resource::version_tree
