// The framework's test build has no concrete plug-in: tests choose what
// CreatePlugin makes.
#include "tests/framework/test_plugins.h"

std::function<Plugin *(LPSLOT)> g_make_plugin;

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return g_make_plugin ? g_make_plugin(slot) : nullptr;
}
