// Loading a module with dlopen and resolving its entry points by name.
#include "plugin_module.h"

#include <dlfcn.h>

namespace ventrik_host {

// Loads a shared module and looks up its entry points by name, leaving the outcome in members
// instead of throwing. After a failure handle_ is null and error_ says why, so the destructor
// closes just what is still open.
PluginModule::PluginModule(const std::string &path) : path_(path) {
  // RTLD_NOW makes unresolved symbols fail here and not in the middle of a later call.
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char *why = ::dlerror();
    error_ = why ? why : "the module does not load";
    return;
  }
  // Missing names are gathered first, so one attempt reports them all.
  std::string missing;
#define VENTRIK_RESOLVE(name)                                                  \
  entry_.name =                                                                \
      reinterpret_cast<decltype(entry_.name)>(::dlsym(handle_, #name));        \
  if (entry_.name == nullptr) {                                                \
    missing += missing.empty() ? #name : ", " #name;                           \
  }
  PLUG_ENTRY_POINTS(VENTRIK_RESOLVE)
#undef VENTRIK_RESOLVE
  if (!missing.empty()) {
    error_ = path + ": missing entry points: " + missing;
    ::dlclose(handle_);
    // Keeps the destructor from closing the module a second time.
    handle_ = nullptr;
  }
}

PluginModule::~PluginModule() {
  if (handle_ != nullptr) {
    ::dlclose(handle_);
  }
}

} // namespace ventrik_host
