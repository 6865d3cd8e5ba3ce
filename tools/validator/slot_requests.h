// Every request a check makes of a slot's object once PLUGTYPE has made
// it, each once, in the host's terms: PLUGPROCESS, a broadcast, a dialog's
// end and a button with id 1, a mouse click, activation, a resize, a
// command and a received message.  Each buffer the module is given ends
// at a guard page, as a host's buffer may: a read past it faults the same
// way in every build.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/hosting/stand_in_board.h"
#include "tools/validator/guarded_buffer.h"
#include "tools/validator/window_presses.h"

namespace validator {

class SlotRequests {
public:
  // `broadcast` is the message PLUGBROADCAST gets; `sender` the sender of
  // the received message.
  SlotRequests(const hosting::StandInBoard &board, LPSLOT slot,
               const std::vector<std::uint8_t> &broadcast,
               std::uint32_t sender);

  // The requests, in the order above; they refer to this object.
  std::vector<Request> List() const;

private:
  const hosting::StandInBoard &board_;
  LPSLOT slot_;
  GuardedBuffer message_;
  GuardedBuffer command_;
  std::uint32_t sender_;
};

} // namespace validator
