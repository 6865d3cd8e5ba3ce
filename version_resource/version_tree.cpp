// Walks the blocks of a version resource, bounded by the bytes given.
#include "version_resource/version_tree.h"

#include <algorithm>

namespace version_resource::version_tree {

namespace {

// Decodes length-prefixed blocks into Node values and walks them by offset. The constructor
// settles the encoding once; ReadNode, which Root, FirstChild and NextChild go through, checks a
// block against the end of what holds it and works out where its value and children lie. Find and
// HoldsTogether move along those nodes, while Value, Text and Utf8Text read the bytes a node marks
// out. A Node holds offsets rather than data, so it has meaning only with a Tree over the same
// bytes.
constexpr std::uint64_t kWideHeader = 6;   // length, value length, type
constexpr std::uint64_t kNarrowHeader = 4; // length, value length

// One unit gives exactly one char. 0x00E9 stays the single byte E9, which is not UTF-8; 0x20AC
// becomes '?'.
char NarrowChar(std::uint16_t unit) noexcept {
  return unit < 0x100 ? static_cast<char>(unit) : '?';
}

// The key starting at `at`, ending with a NUL before `limit`, and the
// offset just past that NUL.
struct Key {
  std::string text;
  std::uint64_t end = 0;
};

// ReadNode passes a limit inside the block, which is why the U16 result is dereferenced without a
// test.
std::optional<Key> ReadKey(bytes::Bytes block, Encoding encoding,
                           std::uint64_t at, std::uint64_t limit) {
  Key key;
  const std::uint64_t unit = encoding == Encoding::kWide ? 2 : 1;
  for (std::uint64_t p = at; p + unit <= limit; p += unit) {
    const std::uint16_t c = encoding == Encoding::kWide
                                ? *bytes::U16(block, p)
                                : block[static_cast<std::size_t>(p)];
    if (c == 0) {
      key.end = p + unit;
      return key;
    }
    key.text.push_back(NarrowChar(c));
  }
  return std::nullopt;
}

} // namespace

bool KeyEquals(std::string_view a, std::string_view b) noexcept {
  // Given both ends, std::equal also compares lengths, so a prefix does not match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(x) == lower(y);
  });
}

Tree::Tree(bytes::Bytes block) noexcept : block_(block) {
  // The 16-bit encoding has its key where the 32-bit one has its type word
  // (0 or 1): a printable character there means 8-bit keys.
  encoding_ = block.size() > 4 && block[4] >= 0x20 ? Encoding::kNarrow
                                                   : Encoding::kWide;
}

std::optional<Node> Tree::ReadNode(std::uint64_t at, std::uint64_t limit,
                                   const Node *parent) const {
  const bool wide = encoding_ == Encoding::kWide;
  const std::uint64_t header = wide ? kWideHeader : kNarrowHeader;
  // Testing at > limit first keeps the subtraction from wrapping. Once this passes, the whole
  // header is in range and the reads below can be dereferenced.
  if (limit > block_.size() || at > limit || limit - at < header) {
    return std::nullopt;
  }
  const std::uint16_t length = *bytes::U16(block_, at);
  const std::uint16_t value_length = *bytes::U16(block_, at + 2);
  const std::uint16_t type = wide ? *bytes::U16(block_, at + 4) : 0;
  // A length that cannot hold the header, or reaches past what holds the
  // block, is a lie: nothing after it can be trusted.
  if (length < header || length > limit - at) {
    return std::nullopt;
  }
  Node node;
  node.begin = at;
  node.end = at + length;
  auto key = ReadKey(block_, encoding_, at + header, node.end);
  if (!key) {
    return std::nullopt;
  }
  node.key = std::move(key->text);
  // The root has depth 0 and no parent. The flag is set at depth 1 and inherited, so it still
  // holds at depth 3, where the Strings are.
  if (parent != nullptr) {
    node.depth = parent->depth + 1;
    node.in_string_info =
        parent->in_string_info ||
        (node.depth == 1 && KeyEquals(node.key, "StringFileInfo"));
  }
  // A String's value is text whatever its type word says; elsewhere the
  // type word decides.
  node.text = (node.in_string_info && node.depth == 3) || (wide && type == 1);
  // Wide texts count their value in characters, other values in bytes. Take a wide text block at
  // 100 with length 18, key "Ab" and value length 4: the key ends at 112, the value begins there
  // and declares 8 bytes, but the block ends at 118, so value_bytes is 6 and value_length 3.
  const std::uint64_t declared =
      node.text && wide ? std::uint64_t{value_length} * 2 : value_length;
  node.value_begin = std::min(bytes::AlignUp4(key->end), node.end);
  node.value_bytes = std::min(declared, node.end - node.value_begin);
  node.value_length = static_cast<std::uint32_t>(
      node.text && wide ? node.value_bytes / 2 : node.value_bytes);
  // Uses the declared size, not the clipped one. When that reaches past the block, children_begin
  // equals end and the node has no children.
  node.children_begin =
      std::min(bytes::AlignUp4(node.value_begin + declared), node.end);
  return node;
}

std::optional<Node> Tree::Root() const {
  return ReadNode(0, block_.size(), nullptr);
}

std::optional<Node> Tree::FirstChild(const Node &parent) const {
  return ReadNode(parent.children_begin, parent.end, &parent);
}

std::optional<Node> Tree::NextChild(const Node &parent,
                                    const Node &child) const {
  // Every block is at least a header long, so the walk always moves on.
  return ReadNode(std::min(bytes::AlignUp4(child.end), parent.end), parent.end,
                  &parent);
}

bool Tree::HoldsTogether() const {
  const std::optional<Node> root = Root();
  if (!root) {
    return false;
  }
  // Depth first without recursion: a tree may nest thousands deep.
  std::vector<Node> pending{*root};
  while (!pending.empty()) {
    const Node parent = std::move(pending.back());
    pending.pop_back();
    // The root is exempt because it normally carries the fixed record as its value, and its
    // children must be checked all the same.
    if (parent.depth != 0 && parent.value_bytes != 0) {
      continue;
    }
    std::uint64_t at = parent.children_begin;
    while (at < parent.end) {
      std::optional<Node> child = ReadNode(at, parent.end, &parent);
      if (!child) {
        // What cannot be read as a block may still be padding: two zero bytes after the last child
        // end the list, while a nonzero byte among them fails the tree.
        const auto rest = bytes::Slice(block_, at, parent.end - at);
        if (!rest || std::any_of(rest->begin(), rest->end(),
                                 [](std::uint8_t b) { return b != 0; })) {
          return false;
        }
        break;
      }
      at = std::min(bytes::AlignUp4(child->end), parent.end);
      pending.push_back(std::move(*child));
    }
  }
  return true;
}

std::optional<Node> Tree::Find(std::string_view path) const {
  std::optional<Node> node = Root();
  while (node && !path.empty()) {
    // For "\A\B" the first piece is empty and skipped, then A and B each go one level down. A key
    // without a match leaves node empty, which ends the loop.
    const std::size_t slash = path.find('\\');
    const std::string_view key = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{}
                                           : path.substr(slash + 1);
    if (key.empty()) {
      continue;
    }
    std::optional<Node> child = FirstChild(*node);
    while (child && !KeyEquals(child->key, key)) {
      child = NextChild(*node, *child);
    }
    node = std::move(child);
  }
  return node;
}

// ReadNode clips the value to the block's end, so the slice exists for a node read from these same
// bytes.
bytes::Bytes Tree::Value(const Node &node) const noexcept {
  return *bytes::Slice(block_, node.value_begin, node.value_bytes);
}

namespace {

void AppendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC comes out as E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

} // namespace

std::string Tree::Utf8Text(const Node &node) const {
  if (encoding_ != Encoding::kWide) {
    return Text(node);
  }
  std::string out;
  const bytes::Bytes value = Value(node);
  const auto unit = [&](std::size_t i) {
    return static_cast<char32_t>(value[i] | (value[i + 1] << 8));
  };
  // An odd last byte is ignored.
  for (std::size_t i = 0; i + 2 <= value.size(); i += 2) {
    char32_t c = unit(i);
    if (c == 0) {
      break;
    }
    // The length test must precede unit(i + 2), which would otherwise read past the value.
    if (c >= 0xD800 && c <= 0xDBFF && i + 4 <= value.size() &&
        unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step skips the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD; // half of a pair
    }
    AppendUtf8(out, c);
  }
  return out;
}

// A wide text yields at most value_bytes / 2 chars, a surrogate pair giving two '?'. Fill relies
// on this to keep its 8-bit copies apart.
std::string Tree::Text(const Node &node) const {
  std::string out;
  const bytes::Bytes value = Value(node);
  if (encoding_ == Encoding::kWide) {
    for (std::size_t i = 0; i + 2 <= value.size(); i += 2) {
      const std::uint16_t c =
          static_cast<std::uint16_t>(value[i] | (value[i + 1] << 8));
      if (c == 0) {
        break;
      }
      out.push_back(NarrowChar(c));
    }
  } else {
    for (const std::uint8_t c : value) {
      if (c == 0) {
        break;
      }
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

} // namespace version_resource::version_tree
