// Broadcasts: the host's announcements of the users on other slots.
#include "plugin.h"

std::uint16_t Plugin::Broadcast(const std::uint8_t * /*data*/,
                                std::uint16_t /*len*/) noexcept {
  return plugin_defaults::kBroadcast;
}
