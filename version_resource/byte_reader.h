/// @file
/// Bounds-checked reads of little- and big-endian integers from a byte span.
///
/// Offsets are 64-bit, and every read is checked against the span before it
/// happens, so a file's own offsets and lengths can be passed in unchecked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace version_resource::bytes {

using Bytes = std::span<const std::uint8_t>;

/// True when [offset, offset + length) lies inside `data`.
inline bool Holds(Bytes data, std::uint64_t offset,
                  std::uint64_t length) noexcept {
  return offset <= data.size() && length <= data.size() - offset;
}

/// The `length` bytes at `offset`, or nothing when they are not all there.
inline std::optional<Bytes> Slice(Bytes data, std::uint64_t offset,
                                  std::uint64_t length) noexcept {
  if (!Holds(data, offset, length)) {
    return std::nullopt;
  }
  return data.subspan(static_cast<std::size_t>(offset),
                      static_cast<std::size_t>(length));
}

/// An unsigned integer of sizeof(T) bytes at `offset`.
template <typename T>
std::optional<T> Read(Bytes data, std::uint64_t offset,
                      bool big_endian = false) noexcept {
  if (!Holds(data, offset, sizeof(T))) {
    return std::nullopt;
  }
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    const std::size_t at = big_endian ? i : sizeof(T) - 1 - i;
    value = static_cast<T>((value << 8) |
                           data[static_cast<std::size_t>(offset) + at]);
  }
  return value;
}

inline std::optional<std::uint16_t> U16(Bytes data, std::uint64_t offset,
                                        bool big_endian = false) noexcept {
  return Read<std::uint16_t>(data, offset, big_endian);
}
inline std::optional<std::uint32_t> U32(Bytes data, std::uint64_t offset,
                                        bool big_endian = false) noexcept {
  return Read<std::uint32_t>(data, offset, big_endian);
}
inline std::optional<std::uint64_t> U64(Bytes data, std::uint64_t offset,
                                        bool big_endian = false) noexcept {
  return Read<std::uint64_t>(data, offset, big_endian);
}

/// `value` rounded up to a multiple of 4; never wraps for values a file can
/// hold.
inline constexpr std::uint64_t AlignUp4(std::uint64_t value) noexcept {
  return (value + 3) & ~std::uint64_t{3};
}

} // namespace version_resource::bytes
