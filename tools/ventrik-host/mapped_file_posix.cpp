// Mapping a module file with mmap.
#include "tools/ventrik-host/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ventrik_host {

// Maps a whole regular file and hands the pages to a MappedFile, whose destructor unmaps them. The
// descriptor is closed on every path, as a mapping outlives it.
result::Result<MappedFile> MappedFile::Open(const std::string &path) {
  // Not waiting for a pipe's writer: only a regular file is mapped.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return result::Unexpected(path + ": " + std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return result::Unexpected(path + ": not a regular file");
  }
  // mmap refuses a length of zero, so an empty file becomes a null pointer the destructor skips.
  if (st.st_size == 0) {
    ::close(fd);
    return MappedFile(nullptr, 0);
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  void *at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // Saved before close, which may set errno itself.
  const int error = errno;
  ::close(fd);
  if (at == MAP_FAILED) {
    return result::Unexpected(path + ": " + std::strerror(error));
  }
  return MappedFile(static_cast<const std::uint8_t *>(at), size);
}

MappedFile::MappedFile(MappedFile &&other) noexcept
    : data_(other.data_), size_(other.size_) {
  // The source gives up the pages; otherwise both destructors would unmap them.
  other.data_ = nullptr;
  other.size_ = 0;
}

MappedFile::~MappedFile() {
  if (data_ != nullptr) {
    ::munmap(const_cast<std::uint8_t *>(data_), size_);
  }
}

} // namespace ventrik_host
