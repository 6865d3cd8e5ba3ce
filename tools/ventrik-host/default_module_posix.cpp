// Where the host program looks for a module when none is named.
#include <filesystem>

#include "tools/ventrik-host/command.h"

namespace ventrik_host {

// Modules are looked for beside the program, where the build puts them.
std::string DefaultModulePath() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return "Ventrik.so";
  }
  return (self.parent_path() / "Ventrik.so").string();
}

} // namespace ventrik_host
