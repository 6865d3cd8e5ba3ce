/// @file
/// The broadcast message the host sends to tell a slot's object who is on
/// the other slots: a code byte, then its payload.
///
///   all-here  1, count (16 bits, little-endian), count records back to back
///   enter     2, one record
///   leave     3, one record (only its MultiID matters)
///
/// Any other code is ignored.  A message is at most 65535 bytes long, as its
/// length travels in 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/broad_enter.h"

namespace broadcast {

inline constexpr std::uint8_t kAllHere = 1;
inline constexpr std::uint8_t kEnter = 2;
inline constexpr std::uint8_t kLeave = 3;

inline constexpr std::size_t kCodeSize = 1;
inline constexpr std::size_t kCountSize = 2;
inline constexpr std::size_t kRecordSize = sizeof(TsBroadEnter);
inline constexpr std::size_t kMaxMessageSize = 0xFFFF;

/// The most records one all-here can carry: 579.
inline constexpr std::size_t kMaxAllHereRecords =
    (kMaxMessageSize - kCodeSize - kCountSize) / kRecordSize;

} // namespace broadcast
