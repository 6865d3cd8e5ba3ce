// The version-resource functions over POSIX: the module file is mapped
// read-only and its resource found and read in memory.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <span>

#include "platform/win16/win16.h"
#include "version_resource/module_version_block.h"
#include "version_resource/version_info_buffer.h"

namespace win16 {

namespace {

// A regular file, mapped for reading; empty when it cannot be.  Devices and
// pipes are refused (reading them could block or never end), and opening
// does not wait for a pipe's writer.
class MappedFile {
public:
  explicit MappedFile(const char *name) noexcept {
    if (name == nullptr) {
      return;
    }
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      return;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void *at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size),
                        PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        data_ = static_cast<const std::uint8_t *>(at);
        size_ = static_cast<std::size_t>(st.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_ != nullptr) {
      ::munmap(const_cast<std::uint8_t *>(data_), size_);
    }
  }
  MappedFile(const MappedFile &) = delete;
  MappedFile &operator=(const MappedFile &) = delete;

  version_resource::bytes::Bytes bytes() const noexcept {
    return {data_, size_};
  }

private:
  const std::uint8_t *data_ = nullptr;
  std::size_t size_ = 0;
};

// The buffer size for the file's resource; 0 when there is none.
std::uint64_t BufferSize(version_resource::bytes::Bytes resource) {
  const std::uint64_t size =
      version_resource::version_buffer::SizeFor(resource);
  return size <= UINT32_MAX ? size : 0;
}

} // namespace

std::uint32_t GetFileVersionInfoSize(const char *file,
                                     std::uint32_t *handle) noexcept {
  if (handle != nullptr) {
    *handle = 0;
  }
  try {
    const MappedFile mapped(file);
    const auto resource =
        version_resource::module_file::FindVersionResource(mapped.bytes());
    return resource ? static_cast<std::uint32_t>(BufferSize(*resource)) : 0;
  } catch (...) {
    return 0;
  }
}

int GetFileVersionInfo(const char *file, std::uint32_t /*handle*/,
                       std::uint32_t len, void *data) noexcept {
  if (data == nullptr) {
    return 0;
  }
  try {
    const MappedFile mapped(file);
    const auto resource =
        version_resource::module_file::FindVersionResource(mapped.bytes());
    if (!resource) {
      return 0;
    }
    const std::uint64_t size = BufferSize(*resource);
    if (size == 0 || len < size) {
      return 0;
    }
    return version_resource::version_buffer::Fill(
               *resource, std::span(static_cast<std::uint8_t *>(data), len))
               ? 1
               : 0;
  } catch (...) {
    return 0;
  }
}

int VerQueryValue(const void *block, const char *sub_block, void **buffer,
                  std::uint32_t *len) noexcept {
  const void *value = nullptr;
  std::uint32_t length = 0;
  bool found = false;
  try {
    found =
        sub_block != nullptr && version_resource::version_buffer::Query(
                                    static_cast<const std::uint8_t *>(block),
                                    sub_block, &value, &length);
  } catch (...) {
    found = false;
  }
  // The platform hands out pointers into the caller's own buffer.
  if (buffer != nullptr) {
    *buffer = found ? const_cast<void *>(value) : nullptr;
  }
  if (len != nullptr) {
    *len = found ? length : 0;
  }
  return found ? 1 : 0;
}

} // namespace win16
