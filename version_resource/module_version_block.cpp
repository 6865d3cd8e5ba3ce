// Tells a module file's container apart by its first bytes.
#include "version_resource/module_version_block.h"

namespace version_resource::module_file {

namespace {

// Recognises the container by its leading magic bytes and hands the file to the ELF or PE reader,
// for the single resource and for the list alike; any other file gives nothing or an empty list.
bool IsElf(bytes::Bytes file) {
  return file.size() >= 4 && file[0] == 0x7F && file[1] == 'E' &&
         file[2] == 'L' && file[3] == 'F';
}
// Two bytes only pick the reader; FindVersionDirectory still checks the PE signature itself.
bool IsPe(bytes::Bytes file) {
  return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
}

} // namespace

std::optional<bytes::Bytes> FindVersionResource(bytes::Bytes file) {
  if (IsElf(file)) {
    return FindElfVersionSection(file);
  }
  if (IsPe(file)) {
    return FindPeVersionResource(file);
  }
  return std::nullopt;
}

std::vector<VersionResource> ListVersionResources(bytes::Bytes file) {
  if (IsElf(file)) {
    if (const auto section = FindElfVersionSection(file)) {
      return {{1, 0, *section}};
    }
    return {};
  }
  return IsPe(file) ? ListPeVersionResources(file)
                    : std::vector<VersionResource>();
}

} // namespace version_resource::module_file
