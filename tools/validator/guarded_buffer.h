// A buffer whose last byte is followed by a page the process may not
// touch, so a module that reads or writes past the length it was given
// faults at once instead of going unnoticed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace validator {

class GuardedBuffer {
public:
  // `size` bytes, all zero; with size 0, data() points at the guard page.
  explicit GuardedBuffer(std::size_t size);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer &) = delete;
  GuardedBuffer &operator=(const GuardedBuffer &) = delete;

  std::uint8_t *data() const noexcept { return data_; }
  char *chars() const noexcept { return reinterpret_cast<char *>(data_); }
  std::size_t size() const noexcept { return size_; }

private:
  void *mapping_ = nullptr;
  std::size_t mapped_ = 0;
  std::uint8_t *data_ = nullptr;
  std::size_t size_ = 0;
};

} // namespace validator
