// Plug-ins for testing the framework: their answers are the test's.
#pragma once

#include <functional>
#include <string>

#include "framework/plugin.h"

// Overrides only what it must: everything else is the base's.
class MinimalPlugin : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 7; }
};

class ScriptedPlugin : public Plugin {
public:
  explicit ScriptedPlugin(LPSLOT slot) noexcept : Plugin(slot) {}
  ~ScriptedPlugin() override { ++destroyed; }

  std::uint16_t Type() noexcept override {
    ++type_calls;
    return type;
  }
  const char *Title() noexcept override {
    return has_title ? title.c_str() : nullptr;
  }
  const char *DLLName() noexcept override { return name.c_str(); }
  void DLLArgs(char *dest) noexcept override {
    args.copy(dest, args.size());
    dest[args.size()] = '\0';
  }
  void InitLanguage() noexcept override {
    if (load_language) {
      MultiLingual = 1;
    }
  }
  int DravelData(void *data, int more) noexcept override {
    last_data = data;
    last_more = more;
    return 77;
  }

  std::uint16_t type = 0;
  bool has_title = false;
  std::string title;
  std::string name;
  std::string args;
  bool load_language = false;
  int type_calls = 0;
  void *last_data = nullptr;
  int last_more = 0;

  static inline int destroyed = 0;
};

// What CreatePlugin makes next; null makes nothing (out of memory).
extern std::function<Plugin *(LPSLOT)> g_make_plugin;
