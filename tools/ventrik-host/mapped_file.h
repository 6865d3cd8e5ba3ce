// A module file's bytes, mapped read-only: a reader that looks at the
// headers and the resource directory reads those pages from the disk and
// no others, however large the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "result/result.h"

namespace ventrik_host {

class MappedFile {
public:
  // The regular file `path`, mapped; or why it cannot be (naming it).  An
  // empty file maps to no bytes.
  static result::Result<MappedFile> Open(const std::string &path);

  MappedFile(MappedFile &&other) noexcept;
  MappedFile &operator=(MappedFile &&) = delete;
  ~MappedFile();

  std::span<const std::uint8_t> bytes() const noexcept {
    return {data_, size_};
  }

private:
  MappedFile(const std::uint8_t *data, std::size_t size) noexcept
      : data_(data), size_(size) {}

  const std::uint8_t *data_ = nullptr;
  std::size_t size_ = 0;
};

} // namespace ventrik_host
