// A module whose PLUGRECEIVE never returns: it waits for a signal that
// nobody sends.
#include <unistd.h>

#include <new>

#include "framework/plugin.h"

namespace {

class HangInReceive : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Receive(const std::uint8_t *, std::uint16_t,
                        std::uint32_t) noexcept override {
    for (;;) {
      ::pause();
    }
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) HangInReceive(slot);
}
