// The size and version check of a module file named by a plug-in.
#include "../standins/win16/win16.h"
#include "plugin.h"

std::uint32_t Plugin::ModuleSize(const char *name) noexcept {
  win16::OFSTRUCT of{};
  const win16::HFILE file = win16::OpenFile(name, &of, win16::OF_READ);
  if (file < 0) {
    return 0;
  }
  const std::int32_t end = win16::_llseek(file, 0, win16::FILE_END);
  win16::_lclose(file);
  // -1 is the seek's failure, not a size.
  return end == -1 ? 0 : static_cast<std::uint32_t>(end);
}

std::uint16_t Plugin::CheckModule(const char * /*name*/, std::uint32_t curOS,
                                  VS_FIXEDFILEINFO * /*info*/,
                                  char * /*company*/, char * /*intern*/,
                                  char * /*ver*/,
                                  char * /*descript*/) noexcept {
  if (curOS != 1) {
    return 5;
  }
  // No version resources are read yet: every module counts as having none.
  return 1;
}
