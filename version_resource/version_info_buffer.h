// The buffer GetFileVersionInfo fills and VerQueryValue reads.
//
// Layout, for a tree of L bytes (L as the root block's length says):
//   [0, L)       the tree, byte for byte as the module holds it;
//   [L, 2L + 1)  8-bit copies of its texts, each NUL-terminated, the text
//                whose value starts at tree offset o at L + o.
// A text of n characters takes n + 1 bytes there and its UTF-16 form 2n,
// so the copies never overlap.  The tree's own first word gives L back, so
// the buffer describes itself, as the platform's does.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "version_resource/byte_reader.h"

namespace version_resource::version_buffer {

// The buffer size for the version tree at the start of `resource`, or 0
// when it holds no readable tree (or the tree's length reaches past it).
std::uint64_t SizeFor(bytes::Bytes resource);

// Fills `out` (at least SizeFor(resource) bytes); false when it cannot.
bool Fill(bytes::Bytes resource, std::span<std::uint8_t> out);

// Looks up `path` in a buffer that Fill made.  Texts come back as their
// 8-bit copy with `length` in characters; other values as their bytes in
// the tree.  False, with a null value and length 0, when nothing is there.
bool Query(const std::uint8_t *buffer, std::string_view path,
           const void **value, std::uint32_t *length);

} // namespace version_resource::version_buffer
