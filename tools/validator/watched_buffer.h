// A text buffer of the size a host promises, with as much again behind it
// filled with a known byte, to see a module write past the promised size.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

namespace validator {

// What every unwritten byte of a watched buffer holds.
inline constexpr char kUntouched = static_cast<char>(0xA5);

template <std::size_t Size> class WatchedBuffer {
public:
  WatchedBuffer() { bytes_.fill(kUntouched); }
  // Starts with `text` and its NUL; `text` fits in Size bytes.
  explicit WatchedBuffer(const char *text) : WatchedBuffer() {
    std::strcpy(bytes_.data(), text);
  }

  char *data() noexcept { return bytes_.data(); }
  const char *data() const noexcept { return bytes_.data(); }

  // A NUL within the promised size.
  bool Terminated() const noexcept {
    return std::memchr(bytes_.data(), 0, Size) != nullptr;
  }
  // A byte past the promised size that is not kUntouched any more.
  bool Overrun() const noexcept {
    for (std::size_t i = Size; i < bytes_.size(); ++i) {
      if (bytes_[i] != kUntouched) {
        return true;
      }
    }
    return false;
  }
  friend bool operator==(const WatchedBuffer &,
                         const WatchedBuffer &) = default;

private:
  std::array<char, 2 * Size> bytes_;
};

} // namespace validator
