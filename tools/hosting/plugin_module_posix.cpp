// Loading a module with dlopen and resolving its entry points by name.
#include "tools/hosting/plugin_module.h"

#include <dlfcn.h>

#include "tools/hosting/bind_entry_points.h"

namespace hosting {

// Opens the module with dlopen and looks its entry points up by name, so a constructed object has
// either all of them bound or a null handle and an error text.
PluginModule::PluginModule(const std::string &path) : path_(path) {
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char *why = ::dlerror();
    error_ = why ? why : "the module does not load";
    return;
  }
  const std::string missing =
      BindEntryPoints(entry_, [this](const char *name, int /*ordinal*/) {
        return reinterpret_cast<AnyFunction>(::dlsym(handle_, name));
      });
  // One missing name is enough to close the module again; the null handle then keeps the
  // destructor from closing it twice.
  if (!missing.empty()) {
    error_ = path + ": missing entry points: " + missing;
    ::dlclose(handle_);
    handle_ = nullptr;
  }
}

PluginModule::~PluginModule() {
  if (handle_ != nullptr) {
    ::dlclose(handle_);
  }
}

} // namespace hosting
