// The default module on Windows: Ventrik.dll beside the program.
#include <windows.h>

#include <filesystem>
#include <string>

#include "tools/ventrik-host/command.h"

namespace ventrik_host {

std::string DefaultModulePath() {
  char self[MAX_PATH];
  const DWORD n = ::GetModuleFileNameA(nullptr, self, sizeof self);
  if (n == 0 || n >= sizeof self) {
    return "Ventrik.dll";
  }
  return (std::filesystem::path(std::string(self, n)).parent_path() /
          "Ventrik.dll")
      .string();
}

} // namespace ventrik_host
