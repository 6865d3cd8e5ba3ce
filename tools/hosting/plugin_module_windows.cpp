// Loading a module on Windows: LoadLibrary, and every entry point resolved
// by its export ordinal, as the host binds them.
#include "tools/hosting/plugin_module.h"

#include <windows.h>

#include <string>

#include "tools/hosting/bind_entry_points.h"

namespace hosting {
namespace {

// Loads the module with LoadLibraryA and binds its entry points by ordinal, keeping the handle
// only when none is missing. A load failure is put in words by a helper that asks the system for
// the text of the error code. The destructor frees the handle if one was kept.
std::string SystemMessage(DWORD code) {
  char *text = nullptr;
  const DWORD n = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
  // With no text for the code, n is 0 and the pointer stays null, which LocalFree accepts.
  std::string message = n > 0 ? std::string(text, n) : std::string();
  ::LocalFree(text);
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : message;
}

} // namespace

PluginModule::PluginModule(const std::string &path) : path_(path) {
  HMODULE module = ::LoadLibraryA(path.c_str());
  if (module == nullptr) {
    error_ = path + ": " + SystemMessage(::GetLastError());
    return;
  }
  handle_ = module;
  const std::string missing =
      BindEntryPoints(entry_, [module](const char * /*name*/, int ordinal) {
        // MAKEINTRESOURCEA puts the ordinal where the name pointer would go, and GetProcAddress
        // then looks up by number.
        return reinterpret_cast<AnyFunction>(
            ::GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
      });
  if (!missing.empty()) {
    error_ = path + ": missing entry points: " + missing;
    ::FreeLibrary(module);
    handle_ = nullptr;
  }
}

PluginModule::~PluginModule() {
  if (handle_ != nullptr) {
    ::FreeLibrary(static_cast<HMODULE>(handle_));
  }
}

} // namespace hosting
