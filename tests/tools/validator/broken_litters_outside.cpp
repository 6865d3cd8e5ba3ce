// A module whose PLUGPROCESS leaves a temporary file in TMPDIR and another
// in the directory above it, both outside the directory it was given.
#include <stdlib.h>
#include <unistd.h>

#include <new>
#include <string>

#include "framework/plugin.h"

namespace {

void Litter(std::string pattern) {
  const int fd = ::mkstemp(pattern.data());
  if (fd >= 0) {
    ::close(fd);
  }
}

class LittersOutside : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    // Only where the validator points TMPDIR: never litter a real /tmp.
    const char *temp = ::getenv("TMPDIR");
    if (temp != nullptr && std::string(temp).ends_with(".tmp")) {
      Litter(std::string(temp) + "/litter-XXXXXX");
      Litter(std::string(temp) + "/../litter-XXXXXX");
    }
    return 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) LittersOutside(slot);
}
