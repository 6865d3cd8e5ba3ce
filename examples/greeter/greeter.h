// Greeter: says good morning or good evening by the host's clock, tells
// the caller which call of theirs this is, wishes a happy birthday on the
// day and lists who else is on.
#pragma once

#include <cstdint>

#include "framework/plugin.h"

class Greeter : public Plugin {
public:
  explicit Greeter(LPSLOT slot) noexcept;

  std::uint16_t Type() noexcept override { return 1; }
  // Shows the greeting; returns 0.
  std::uint16_t Process() noexcept override;
};
