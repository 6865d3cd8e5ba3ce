// The requests of a slot's object that the checks make.
#include "tools/validator/slot_requests.h"

#include <algorithm>

namespace validator {

SlotRequests::SlotRequests(const hosting::StandInBoard &board, LPSLOT slot,
                           const std::vector<std::uint8_t> &broadcast,
                           std::uint32_t sender)
    : board_(board), slot_(slot), message_(broadcast.size()), command_(4),
      sender_(sender) {
  // Both buffers have exactly the length of their content. "LOOK" is copied without a terminating
  // zero, so a module that treats the command as a C string runs into the guard page after the
  // fourth byte.
  std::copy(broadcast.begin(), broadcast.end(), message_.data());
  std::copy_n("LOOK", 4, command_.data());
}

std::vector<Request> SlotRequests::List() const {
  const hosting::StandInBoard &e = board_;
  LPSLOT slot = slot_;
  // Nothing is called here; each request runs when its function is invoked. The functions hold the
  // board by reference or this object by pointer, so both must outlive the list.
  return {
      {"PLUGPROCESS", [&e, slot] { e.PLUGPROCESS(slot); }},
      {"PLUGBROADCAST",
       [this] {
         board_.PLUGBROADCAST(slot_, message_.data(),
                              static_cast<std::uint16_t>(message_.size()));
       }},
      {"PLUGDIALOG", [&e, slot] { e.PLUGDIALOG(slot, 1); }},
      {"PLUGBUTTON", [&e, slot] { e.PLUGBUTTON(slot, 1); }},
      {"PLUGMOUSE", [&e, slot] { e.PLUGMOUSE(slot, 1, 10, 10); }},
      {"PLUGACTIVATE", [&e, slot] { e.PLUGACTIVATE(slot, 1); }},
      {"PLUGRESIZE", [&e, slot] { e.PLUGRESIZE(slot, 640, 480); }},
      {"PLUGCOMMAND",
       [this] { board_.PLUGCOMMAND(slot_, command_.data(), 4); }},
      {"PLUGRECEIVE",
       [this] { board_.PLUGRECEIVE(slot_, command_.data(), 4, sender_); }},
  };
}

} // namespace validator
