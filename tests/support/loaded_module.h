// The built modules, loaded once per test program the way a host loads them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tools/hosting/plugin_module.h"

struct ModuleVariant {
  const char *file;        // the module's file name in the build directory
  const char *last_caller; // the user field it records: "NAME" or "HANDLE"
};

// VENTRIK_MODULE_SUFFIX is the platform's: ".so" or ".dll".
inline const ModuleVariant kVariants[] = {
    {"Ventrik" VENTRIK_MODULE_SUFFIX, "NAME"},
    {"Ventrik-handle" VENTRIK_MODULE_SUFFIX, "HANDLE"}};

inline std::string ModulePath(const char *file) {
  return std::string(VENTRIK_BUILD_DIR) + "/" + file;
}

// Loads each variant once and keeps it for the program's life.
inline const hosting::EntryPoints &EntryOf(const ModuleVariant &variant) {
  static std::unique_ptr<hosting::PluginModule> loaded[2];
  const std::size_t i = &variant == &kVariants[0] ? 0 : 1;
  if (!loaded[i]) {
    loaded[i] =
        std::make_unique<hosting::PluginModule>(ModulePath(variant.file));
  }
  if (!loaded[i]->IsOpen()) {
    ADD_FAILURE() << loaded[i]->Error();
  }
  return loaded[i]->Entry();
}

inline std::string
VariantName(const ::testing::TestParamInfo<const ModuleVariant *> &info) {
  return info.param->last_caller;
}
