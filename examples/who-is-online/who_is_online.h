// WhoIsOnline: a plug-in that greets each caller by first name and shows
// who is on the other lines.
//
// It is built from the installed Ventrik kit alone: the framework keeps
// the list of users on other lines up to date from the host's enter and
// leave broadcasts (ConnectList), and the field vocabulary answers the
// caller's first name and the board's name.
#pragma once

#include <cstdint>

#include "framework/plugin.h"

class WhoIsOnline : public Plugin {
public:
  explicit WhoIsOnline(LPSLOT slot) noexcept;

  std::uint16_t Type() noexcept override { return 1; }
  // Shows the greeting and the users on the other lines; returns 0.
  std::uint16_t Process() noexcept override;
};
