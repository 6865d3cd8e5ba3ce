// Builds and reads the buffer of a version resource.
#include "version_resource/version_info_buffer.h"

#include <cstring>
#include <vector>

#include "version_resource/version_tree.h"

namespace version_resource::version_buffer {

namespace {

// The tree's length as its root block says, when the tree holds together.
std::optional<std::uint64_t> TreeLength(bytes::Bytes resource) {
  const version_tree::Tree tree(resource);
  const auto root = tree.Root();
  if (!root || !tree.HoldsTogether()) {
    return std::nullopt;
  }
  return root->end;
}

} // namespace

std::uint64_t SizeFor(bytes::Bytes resource) {
  const auto length = TreeLength(resource);
  return length ? 2 * *length + 1 : 0;
}

bool Fill(bytes::Bytes resource, std::span<std::uint8_t> out) {
  const auto length = TreeLength(resource);
  if (!length || out.size() < 2 * *length + 1) {
    return false;
  }
  const std::size_t tree_length = static_cast<std::size_t>(*length);
  std::memcpy(out.data(), resource.data(), tree_length);
  std::memset(out.data() + tree_length, 0, tree_length + 1);

  // Every block, depth first, with a stack of our own: a tree nests as
  // deep as its bytes allow.
  const version_tree::Tree tree(resource.first(tree_length));
  std::vector<version_tree::Node> pending;
  pending.push_back(*tree.Root());
  while (!pending.empty()) {
    const version_tree::Node node = std::move(pending.back());
    pending.pop_back();
    if (node.text) {
      const std::string text = tree.Text(node);
      std::memcpy(out.data() + tree_length + node.value_begin, text.c_str(),
                  text.size() + 1);
    }
    for (auto child = tree.FirstChild(node); child;
         child = tree.NextChild(node, *child)) {
      pending.push_back(*child);
    }
  }
  return true;
}

bool Query(const std::uint8_t *buffer, std::string_view path,
           const void **value, std::uint32_t *length) {
  *value = nullptr;
  *length = 0;
  if (buffer == nullptr) {
    return false;
  }
  const std::size_t tree_length =
      static_cast<std::size_t>(buffer[0] | (buffer[1] << 8));
  const version_tree::Tree tree(bytes::Bytes(buffer, tree_length));
  const auto node = tree.Find(path);
  if (!node) {
    return false;
  }
  *value = node->text ? buffer + tree_length + node->value_begin
                      : buffer + node->value_begin;
  *length = node->value_length;
  return true;
}

} // namespace version_resource::version_buffer
