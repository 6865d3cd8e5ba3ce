/// @file
/// TsBroadEnter: one user on one slot, as the host announces it.
///
/// The record travels inside broadcast messages exactly as laid out here:
/// 113 bytes, no padding, integers little-endian.  The framework copies it
/// whole and never reads or changes the names.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "TsBroadEnter is read in place: little-endian hosts only");

#pragma pack(push, 1)
struct TsBroadEnter {
  std::int32_t MultiID; // identity of the announcement
  std::int32_t UserID;  // as TsGetUserID returns it
  std::uint8_t Slot;    // as TsSlot returns it
  char First[21];
  char Middle[21];
  char Last[21];
  char Handle[41];

  /// Two records are the same announcement when their MultiIDs are equal,
  /// whatever the other fields hold.
  friend bool operator==(const TsBroadEnter &a, const TsBroadEnter &b) {
    return a.MultiID == b.MultiID;
  }
};
#pragma pack(pop)

static_assert(sizeof(TsBroadEnter) == 113);
static_assert(offsetof(TsBroadEnter, MultiID) == 0);
static_assert(offsetof(TsBroadEnter, UserID) == 4);
static_assert(offsetof(TsBroadEnter, Slot) == 8);
static_assert(offsetof(TsBroadEnter, First) == 9);
static_assert(offsetof(TsBroadEnter, Middle) == 30);
static_assert(offsetof(TsBroadEnter, Last) == 51);
static_assert(offsetof(TsBroadEnter, Handle) == 72);
