// A plug-in that tries to export one symbol more than the entry points:
// ventrik_add_plugin must not let it.
#include <new>

#include "framework/plugin.h"

#if defined(_WIN32)
#define EXTRA_EXPORT __declspec(dllexport)
#else
#define EXTRA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" EXTRA_EXPORT int PLUGEXTRA(void) { return 1; }

namespace {

class ExtraExport : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) ExtraExport(slot);
}
