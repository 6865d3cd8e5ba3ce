// The version-resource functions on Windows: the real API, in its 8-bit
// (A) form.
#include <windows.h>

#include "platform/win16/win16.h"

namespace win16 {

std::uint32_t GetFileVersionInfoSize(const char *file,
                                     std::uint32_t *handle) noexcept {
  if (handle != nullptr) {
    *handle = 0;
  }
  // An empty name is no file (the system would otherwise search for one).
  if (file == nullptr || file[0] == '\0') {
    return 0;
  }
  DWORD ignored = 0;
  return ::GetFileVersionInfoSizeA(file, &ignored);
}

int GetFileVersionInfo(const char *file, std::uint32_t handle,
                       std::uint32_t len, void *data) noexcept {
  if (file == nullptr || file[0] == '\0' || data == nullptr) {
    return 0;
  }
  return ::GetFileVersionInfoA(file, handle, len, data) ? 1 : 0;
}

int VerQueryValue(const void *block, const char *sub_block, void **buffer,
                  std::uint32_t *len) noexcept {
  void *value = nullptr;
  UINT length = 0;
  const bool found = block != nullptr && sub_block != nullptr &&
                     ::VerQueryValueA(block, sub_block, &value, &length);
  if (buffer != nullptr) {
    *buffer = found ? value : nullptr;
  }
  if (len != nullptr) {
    *len = found ? length : 0;
  }
  return found ? 1 : 0;
}

} // namespace win16
