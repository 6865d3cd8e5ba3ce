// A plug-in module loaded the way the host loads one: every symbol bound
// at load time, nothing shared with other modules, and every entry
// point resolved before the module is used: by name from an ELF module,
// by export ordinal from a Windows DLL.
#pragma once

#include <memory>
#include <string>

#include "framework/entry_points.h"

namespace hosting {

struct EntryPoints {
#define VENTRIK_ENTRY_POINTER(ordinal, name, result, parameters, neutral)      \
  decltype(&::name) name = nullptr;
  PLUG_ENTRY_POINT_LIST(VENTRIK_ENTRY_POINTER)
#undef VENTRIK_ENTRY_POINTER
};

class PluginModule {
public:
  // Loads `path`.  On failure the module is not open and Error() says why:
  // the loader's message, or the entry points that are missing.
  explicit PluginModule(const std::string &path);
  ~PluginModule();
  PluginModule(const PluginModule &) = delete;
  PluginModule &operator=(const PluginModule &) = delete;

  bool IsOpen() const noexcept { return handle_ != nullptr; }
  const std::string &Error() const noexcept { return error_; }
  const std::string &Path() const noexcept { return path_; }
  const EntryPoints &Entry() const noexcept { return entry_; }

private:
  std::string path_;
  void *handle_ = nullptr;
  EntryPoints entry_;
  std::string error_;
};

} // namespace hosting
