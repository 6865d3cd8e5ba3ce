// The broadcast messages a host sends, built byte by byte.
#include "framework/broadcast_builder.h"

#include <algorithm>
#include <cstring>

namespace broadcast {
namespace {

template <std::size_t N>
void StoreName(char (&field)[N], std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

std::vector<std::uint8_t> RecordMessage(std::uint8_t code,
                                        const TsBroadEnter &record) {
  std::vector<std::uint8_t> message(kCodeSize + kRecordSize);
  message[0] = code;
  std::memcpy(message.data() + kCodeSize, &record, sizeof record);
  return message;
}

} // namespace

TsBroadEnter MakeRecord(std::int32_t multi_id, std::int32_t user_id,
                        std::uint16_t slot, std::string_view first,
                        std::string_view middle, std::string_view last,
                        std::string_view handle) {
  TsBroadEnter record{};
  record.MultiID = multi_id;
  record.UserID = user_id;
  record.Slot = static_cast<std::uint8_t>(slot & 0xFF);
  StoreName(record.First, first);
  StoreName(record.Middle, middle);
  StoreName(record.Last, last);
  StoreName(record.Handle, handle);
  return record;
}

std::vector<std::uint8_t>
AllHereMessage(std::span<const TsBroadEnter> records) {
  const std::size_t count = std::min<std::size_t>(records.size(), 0xFFFF);
  std::vector<std::uint8_t> message(kCodeSize + kCountSize +
                                    count * kRecordSize);
  message[0] = kAllHere;
  message[1] = static_cast<std::uint8_t>(count & 0xFF);
  message[2] = static_cast<std::uint8_t>(count >> 8);
  if (count != 0) {
    std::memcpy(message.data() + kCodeSize + kCountSize, records.data(),
                count * kRecordSize);
  }
  return message;
}

std::vector<std::uint8_t> EnterMessage(const TsBroadEnter &record) {
  return RecordMessage(kEnter, record);
}

std::vector<std::uint8_t> LeaveMessage(const TsBroadEnter &record) {
  return RecordMessage(kLeave, record);
}

} // namespace broadcast
