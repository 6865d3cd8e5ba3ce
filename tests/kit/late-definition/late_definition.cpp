// Asks for 60 characters of the caller's first name into NAME_BUFFER
// bytes: safe as the source stands, an overrun with the definition the
// project sets after ventrik_add_plugin.
#include <cstdio>
#include <new>

#include "framework/plugin.h"

#ifndef NAME_BUFFER
#define NAME_BUFFER 61
#endif

namespace {

class LateDefinition : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    char first[NAME_BUFFER];
    TsGetUserFirst(first, 60);
    char caption[40];
    std::snprintf(caption, sizeof caption, "Hello, %.20s", first);
    TsCaption(caption);
    return 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) LateDefinition(slot);
}
