// @PLUGIN_CLASS@: greets the caller in a window of its own.
#pragma once

#include <cstdint>

#include "framework/plugin.h"

class @PLUGIN_CLASS@ : public Plugin {
public:
  explicit @PLUGIN_CLASS@(LPSLOT slot) noexcept;

  std::uint16_t Type() noexcept override { return 1; }
  // Shows the window; returns 0.
  std::uint16_t Process() noexcept override;
};
