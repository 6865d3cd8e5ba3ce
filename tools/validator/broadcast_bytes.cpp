// Broadcast messages as raw bytes, built for the checks.
#include "tools/validator/broadcast_bytes.h"

#include <cstring>

namespace ventrik_host::validator {
namespace {

// Copies the record's memory as it stands, so field order, padding and byte order are those of the
// compiled struct.
void Append(std::vector<std::uint8_t> &out, const TsBroadEnter &user) {
  const auto *bytes = reinterpret_cast<const std::uint8_t *>(&user);
  out.insert(out.end(), bytes, bytes + sizeof user);
}

// Cuts the text to size - 1 bytes and zero-fills the rest; size must be at least 1, or the
// subtraction wraps.
void Copy(char *dst, std::size_t size, const char *text) {
  std::strncpy(dst, text, size - 1);
  dst[size - 1] = '\0';
}

} // namespace

TsBroadEnter Announcement(std::int32_t multi_id, std::int32_t user_id,
                          std::uint8_t slot, const char *handle) {
  TsBroadEnter user{};
  user.MultiID = multi_id;
  user.UserID = user_id;
  user.Slot = slot;
  Copy(user.First, sizeof user.First, "Ola");
  Copy(user.Last, sizeof user.Last, "Berg");
  Copy(user.Handle, sizeof user.Handle, handle);
  return user;
}

std::vector<std::uint8_t>
AllHereMessage(const std::vector<TsBroadEnter> &users) {
  // The count follows the type byte, low byte first: 300 users give 0x2C, 0x01. Two bytes count up
  // to 65535.
  std::vector<std::uint8_t> out = {
      kAllHere, static_cast<std::uint8_t>(users.size() & 0xFF),
      static_cast<std::uint8_t>(users.size() >> 8)};
  for (const TsBroadEnter &user : users) {
    Append(out, user);
  }
  return out;
}

std::vector<std::uint8_t> EnterMessage(const TsBroadEnter &user) {
  std::vector<std::uint8_t> out = {kEnter};
  Append(out, user);
  return out;
}

// The message still carries a whole record, as EnterMessage does, with every field but MultiID
// left zero.
std::vector<std::uint8_t> LeaveMessage(std::int32_t multi_id) {
  TsBroadEnter user{};
  user.MultiID = multi_id;
  std::vector<std::uint8_t> out = {kLeave};
  Append(out, user);
  return out;
}

} // namespace ventrik_host::validator
