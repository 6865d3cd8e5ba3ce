// Marlek: the call counter plug-in, one object per slot.
#pragma once

#include <cstdint>

#include "../framework/plugin.h"

class Marlek : public Plugin {
public:
  // Sets the slot window's caption; the object is not yet registered.
  explicit Marlek(LPSLOT slot) noexcept;

  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override;
  std::uint16_t Dialog(std::uint16_t /*result*/) noexcept override { return 2; }
};
