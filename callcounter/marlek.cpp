#include "marlek.h"

#include <new>

Marlek::Marlek(LPSLOT slot) noexcept : Plugin(slot) { TsCaption("Dorvane"); }

std::uint16_t Marlek::Process() noexcept { return 0; }

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) Marlek(slot);
}
