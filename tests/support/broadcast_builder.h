// Broadcast messages for tests: well-formed ones from the framework's builder,
// and the means to cut them short or make their count lie.  Messages are
// sent from heap buffers of exactly their length, so a read past the end
// is caught by the sanitizers and valgrind.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/broadcast_builder.h"

namespace test_broadcast {

using Message = std::vector<std::uint8_t>;

// A record whose names say who it is, so that copies can be told apart.
inline TsBroadEnter Rec(std::int32_t multi_id, std::int32_t user_id,
                        std::uint8_t slot) {
  const std::string tag =
      std::to_string(multi_id) + "/" + std::to_string(user_id);
  return broadcast::MakeRecord(multi_id, user_id, slot, "F" + tag, "M" + tag,
                               "L" + tag, "H" + tag);
}

inline Message AllHere(std::initializer_list<TsBroadEnter> records) {
  return broadcast::AllHereMessage(
      std::vector<TsBroadEnter>(records.begin(), records.end()));
}
inline Message Enter(const TsBroadEnter &r) {
  return broadcast::EnterMessage(r);
}
inline Message Leave(const TsBroadEnter &r) {
  return broadcast::LeaveMessage(r);
}
// The first `n` bytes of `m`.
inline Message Cut(Message m, std::size_t n) {
  m.resize(n);
  return m;
}
// An all-here whose count field says `count`, whatever it carries.
inline Message WithCount(Message m, std::uint16_t count) {
  m[1] = static_cast<std::uint8_t>(count & 0xFF);
  m[2] = static_cast<std::uint8_t>(count >> 8);
  return m;
}

// `m` with another code byte.
inline Message WithCode(Message m, std::uint8_t code) {
  m[0] = code;
  return m;
}

// A copy of `m` on the heap in a buffer of exactly its size (a zero-sized
// one for an empty message).
inline std::unique_ptr<std::uint8_t[]> ExactCopy(const Message &m) {
  auto buffer = std::make_unique<std::uint8_t[]>(m.size());
  if (!m.empty()) {
    std::memcpy(buffer.get(), m.data(), m.size());
  }
  return buffer;
}

} // namespace test_broadcast
