// Fuzzes the whole version-resource reader: module file bytes in, any
// query path.
//
// Input: one byte n, n bytes of query path, then the file.  The file is
// searched as a module (ELF or PE) and, whole, as a bare version tree.
// Every resource found is put into a buffer of exactly its size, walked
// block by block, and queried with the given path and the paths the
// version check uses; every value must lie inside the buffer and every
// text must end inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "version_resource/module_version_block.h"
#include "version_resource/version_info_buffer.h"
#include "version_resource/version_tree.h"

namespace {

using version_resource::bytes::Bytes;

void Check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

void Query(const std::uint8_t *buffer, std::size_t size,
           const std::string &path) {
  const void *value = nullptr;
  std::uint32_t length = 0;
  if (!version_resource::version_buffer::Query(buffer, path, &value, &length)) {
    Check(value == nullptr && length == 0);
    return;
  }
  const auto *p = static_cast<const std::uint8_t *>(value);
  Check(p >= buffer && p <= buffer + size);
  // Texts end inside the buffer; other values fit in it.
  const bool ends = std::memchr(p, 0, buffer + size - p) != nullptr;
  Check(ends || static_cast<std::size_t>(buffer + size - p) >= length);
}

void Walk(const version_resource::version_tree::Tree &tree) {
  const auto root = tree.Root();
  if (!root) {
    return;
  }
  std::vector<version_resource::version_tree::Node> pending{*root};
  while (!pending.empty()) {
    const auto node = pending.back();
    pending.pop_back();
    Check(node.begin < node.end && node.end <= tree.block().size());
    Check(node.value_begin + node.value_bytes <= node.end);
    (void)tree.Text(node);
    for (auto child = tree.FirstChild(node); child;
         child = tree.NextChild(node, *child)) {
      Check(child->begin >= node.children_begin && child->end <= node.end);
      pending.push_back(*child);
    }
  }
}

void ReadResource(Bytes resource, const std::string &path) {
  Walk(version_resource::version_tree::Tree(resource));
  const std::uint64_t size =
      version_resource::version_buffer::SizeFor(resource);
  if (size == 0) {
    return;
  }
  Check(size <= 2 * resource.size() + 1);
  auto buffer = std::make_unique<std::uint8_t[]>(size);
  Check(version_resource::version_buffer::Fill(
      resource, std::span(buffer.get(), static_cast<std::size_t>(size))));
  Query(buffer.get(), size, path);
  Query(buffer.get(), size, "\\");
  Query(buffer.get(), size, "\\VarFileInfo\\Translation");
  Query(buffer.get(), size, "\\StringFileInfo\\040904e4\\CompanyName");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  if (size < 1 || size - 1 < data[0]) {
    return 0;
  }
  const std::string path(reinterpret_cast<const char *>(data + 1), data[0]);
  const Bytes file(data + 1 + data[0], size - 1 - data[0]);

  if (const auto resource =
          version_resource::module_file::FindVersionResource(file)) {
    Check(resource->data() >= file.data() &&
          resource->data() + resource->size() <= file.data() + file.size());
    ReadResource(*resource, path);
  }
  // Every resource of every name and language stays inside the file, and
  // its strings read whole.
  for (const auto &listed :
       version_resource::module_file::ListVersionResources(file)) {
    Check(listed.data.data() >= file.data() &&
          listed.data.data() + listed.data.size() <= file.data() + file.size());
    const version_resource::version_tree::Tree tree(listed.data);
    if (const auto company =
            tree.Find("\\StringFileInfo\\040904e4\\CompanyName")) {
      Check(tree.Utf8Text(*company).size() <= 2 * listed.data.size());
    }
  }
  ReadResource(file, path);
  return 0;
}
