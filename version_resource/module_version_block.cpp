// Tells a module file's container apart by its first bytes.
#include "version_resource/module_version_block.h"

namespace version_resource::module_file {

std::optional<bytes::Bytes> FindVersionResource(bytes::Bytes file) {
  if (file.size() >= 4 && file[0] == 0x7F && file[1] == 'E' && file[2] == 'L' &&
      file[3] == 'F') {
    return FindElfVersionSection(file);
  }
  if (file.size() >= 2 && file[0] == 'M' && file[1] == 'Z') {
    return FindPeVersionResource(file);
  }
  return std::nullopt;
}

} // namespace version_resource::module_file
