/*
 * Maps a regular file read-only, lends its bytes to a callback and unmaps them before returning,
 * so the span must not be kept after the call.
 */
#include "tools/validator/mapped_module.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace validator {

bool WithMappedModule(
    const std::string &path,
    const std::function<void(std::span<const std::uint8_t>)> &use) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  struct stat st {};
  void *mapped = MAP_FAILED;
  // An empty file is refused here because mmap does not accept a length of 0.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    mapped = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                    MAP_PRIVATE, fd, 0);
  }
  ::close(fd);
  if (mapped == MAP_FAILED) {
    return false;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  use({static_cast<const std::uint8_t *>(mapped), size});
  ::munmap(mapped, size);
  return true;
}

} // namespace validator
