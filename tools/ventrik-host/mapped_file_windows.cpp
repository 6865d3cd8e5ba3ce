// Mapping a module file with a file-mapping object.
#include "tools/ventrik-host/mapped_file.h"

#include <windows.h>

namespace ventrik_host {

namespace {

// Maps a whole disk file through a file-mapping object and hands the view to a MappedFile, whose
// destructor unmaps it. Both handles are closed on the way, since a view keeps its mapping alive
// by itself. Why words a failed call with the thread's last error number.
std::string Why(const std::string &path) {
  return path + ": cannot be mapped (error " +
         std::to_string(::GetLastError()) + ")";
}

} // namespace

result::Result<MappedFile> MappedFile::Open(const std::string &path) {
  const HANDLE file =
      ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return result::Unexpected(Why(path));
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size) || ::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    return result::Unexpected(path + ": not a regular file");
  }
  // Windows makes no mapping of a zero-length file, so an empty one becomes a null pointer the
  // destructor skips.
  if (size.QuadPart == 0) {
    ::CloseHandle(file);
    return MappedFile(nullptr, 0);
  }
  const HANDLE mapping =
      ::CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ::CloseHandle(file);
  if (mapping == nullptr) {
    return result::Unexpected(Why(path));
  }
  // A length of 0 maps from the offset to the end of the mapping, here the whole file.
  const void *at = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ::CloseHandle(mapping);
  if (at == nullptr) {
    return result::Unexpected(Why(path));
  }
  return MappedFile(static_cast<const std::uint8_t *>(at),
                    static_cast<std::size_t>(size.QuadPart));
}

MappedFile::MappedFile(MappedFile &&other) noexcept
    : data_(other.data_), size_(other.size_) {
  // Leaves the source nothing to unmap, so the view is released once.
  other.data_ = nullptr;
  other.size_ = 0;
}

MappedFile::~MappedFile() {
  if (data_ != nullptr) {
    ::UnmapViewOfFile(data_);
  }
}

} // namespace ventrik_host
