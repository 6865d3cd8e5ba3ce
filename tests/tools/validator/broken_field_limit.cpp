// A module that asks for more of the caller's first name than its buffer
// holds: the host may write 60 characters and a NUL into 21 bytes.  With
// an ordinary name nothing shows; a name at the limit overruns the stack.
#include <cstdio>
#include <new>

#include "framework/plugin.h"

namespace {

class FieldLimit : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    char first[21];
    TsGetUserFirst(first, 60);
    char caption[40];
    std::snprintf(caption, sizeof caption, "Hello, %.20s", first);
    TsCaption(caption);
    return 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) FieldLimit(slot);
}
