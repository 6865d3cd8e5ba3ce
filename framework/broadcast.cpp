// Broadcasts: the host's announcements of the users on other slots, kept in
// ConnectList.
//
// Messages come from outside, so every read is bounded by the length the
// host passed: an all-here takes only the whole records that lie within
// it, whatever its count says, and an enter or leave cut short is ignored.
// The result is 1 for every message, as the host expects nothing else.
#include <algorithm>
#include <cstring>

#include "framework/broadcast_message.h"
#include "framework/plugin.h"

namespace {

// The buffer may sit at any address, so the record is copied out bytewise.
TsBroadEnter RecordAt(const std::uint8_t *at) noexcept {
  TsBroadEnter record;
  std::memcpy(&record, at, sizeof record);
  return record;
}

} // namespace

std::uint16_t Plugin::Broadcast(const std::uint8_t *data,
                                std::uint16_t len) noexcept {
  if (data == nullptr || len < broadcast::kCodeSize) {
    return plug_default::PLUGBROADCAST(SlotH, const_cast<std::uint8_t *>(data),
                                       len);
  }
  const std::uint8_t *payload = data + broadcast::kCodeSize;
  const auto rest = static_cast<std::uint16_t>(len - broadcast::kCodeSize);
  switch (data[0]) {
  case broadcast::kAllHere:
    _broadAllHere(payload, rest);
    break;
  case broadcast::kEnter:
    _broadEnter(payload, rest);
    break;
  case broadcast::kLeave:
    _broadLeave(payload, rest);
    break;
  default:
    break;
  }
  return plug_default::PLUGBROADCAST(SlotH, const_cast<std::uint8_t *>(data),
                                     len);
}

// The list is neither cleared nor searched first: repeated records are
// added again, and the slot's own user is not filtered out.  A record that
// cannot be copied is left out and the rest still go in, so one failed
// allocation costs one entry, not the remainder of the message.
void Plugin::_broadAllHere(const std::uint8_t *data,
                           std::uint16_t len) noexcept {
  if (len < broadcast::kCountSize) {
    return;
  }
  const std::size_t count = data[0] | (std::size_t{data[1]} << 8);
  const std::size_t fit =
      (len - broadcast::kCountSize) / broadcast::kRecordSize;
  const std::uint8_t *records = data + broadcast::kCountSize;
  const std::size_t taken = std::min(count, fit);
  ConnectList.ReserveMore(taken);
  for (std::size_t k = 0; k < taken; ++k) {
    ConnectList.PushFront(RecordAt(records + k * broadcast::kRecordSize));
  }
}

// A record that announces this slot's own user (its slot number and user
// identifier) is not listed.  The user identifier is asked for only when
// the slot numbers match; a slot number above 255 never matches the
// record's 8-bit one.
void Plugin::_broadEnter(const std::uint8_t *data, std::uint16_t len) noexcept {
  if (len < broadcast::kRecordSize) {
    return;
  }
  const TsBroadEnter record = RecordAt(data);
  if (TsSlot() == std::uint16_t{record.Slot} &&
      TsGetUserID() == static_cast<std::uint32_t>(record.UserID)) {
    return;
  }
  ConnectList.PushFront(record);
}

void Plugin::_broadLeave(const std::uint8_t *data, std::uint16_t len) noexcept {
  if (len < broadcast::kRecordSize) {
    return;
  }
  ConnectList.RemoveFirst(RecordAt(data));
}
