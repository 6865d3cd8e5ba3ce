// The broadcast messages a host sends: one caller's record, all callers on,
// enter and leave.
#include "tools/hosting/broadcast_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "standins/tarselw/stand_in_host.h"

namespace ventrik_host {
namespace {

template <std::size_t N>
void StoreName(char (&field)[N], std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

// A name field up to its NUL, or whole when it has none.
template <std::size_t N> std::string NameText(const char (&field)[N]) {
  const auto *end = static_cast<const char *>(std::memchr(field, '\0', N));
  return tarselw::QuotedText(
      std::string_view(field, end ? static_cast<std::size_t>(end - field) : N));
}

std::vector<std::uint8_t> RecordMessage(std::uint8_t code,
                                        const TsBroadEnter &record) {
  std::vector<std::uint8_t> message(broadcast::kCodeSize +
                                    broadcast::kRecordSize);
  message[0] = code;
  std::memcpy(message.data() + broadcast::kCodeSize, &record, sizeof record);
  return message;
}

TsBroadEnter RecordAt(const std::uint8_t *at) {
  TsBroadEnter record;
  std::memcpy(&record, at, sizeof record);
  return record;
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
  const std::size_t count =
      std::min(records.size(), broadcast::kMaxAllHereRecords);
  std::vector<std::uint8_t> message(broadcast::kCodeSize +
                                    broadcast::kCountSize +
                                    count * broadcast::kRecordSize);
  message[0] = broadcast::kAllHere;
  message[1] = static_cast<std::uint8_t>(count & 0xFF);
  message[2] = static_cast<std::uint8_t>(count >> 8);
  if (count != 0) {
    std::memcpy(message.data() + broadcast::kCodeSize + broadcast::kCountSize,
                records.data(), count * broadcast::kRecordSize);
  }
  return message;
}

std::vector<std::uint8_t> EnterMessage(const TsBroadEnter &record) {
  return RecordMessage(broadcast::kEnter, record);
}

std::vector<std::uint8_t> LeaveMessage(const TsBroadEnter &record) {
  return RecordMessage(broadcast::kLeave, record);
}

std::string RecordText(const TsBroadEnter &record) {
  return "{MultiID=" + std::to_string(record.MultiID) +
         ", UserID=" + std::to_string(record.UserID) +
         ", Slot=" + std::to_string(record.Slot) +
         ", First=" + NameText(record.First) +
         ", Middle=" + NameText(record.Middle) +
         ", Last=" + NameText(record.Last) +
         ", Handle=" + NameText(record.Handle) + "}";
}

std::vector<std::string> MessageLines(std::span<const std::uint8_t> message) {
  if (message.empty()) {
    return {"empty"};
  }
  const auto payload = message.subspan(broadcast::kCodeSize);
  const bool whole_record = payload.size() >= broadcast::kRecordSize;
  switch (message[0]) {
  case broadcast::kEnter:
    return {whole_record ? "enter " + RecordText(RecordAt(payload.data()))
                         : "enter, cut short"};
  case broadcast::kLeave:
    return {whole_record ? "leave " + RecordText(RecordAt(payload.data()))
                         : "leave, cut short"};
  case broadcast::kAllHere: {
    if (payload.size() < broadcast::kCountSize) {
      return {"all-here, cut short"};
    }
    const std::size_t count = payload[0] | (std::size_t{payload[1]} << 8);
    const auto records = payload.subspan(broadcast::kCountSize);
    const std::size_t fit = records.size() / broadcast::kRecordSize;
    std::vector<std::string> lines = {"all-here of " + std::to_string(count)};
    if (fit < count) {
      lines[0] += " (" + std::to_string(fit) + " in the message)";
    }
    for (std::size_t k = 0; k < std::min(count, fit); ++k) {
      lines.push_back(
          RecordText(RecordAt(records.data() + k * broadcast::kRecordSize)));
    }
    return lines;
  }
  default:
    return {"code " + std::to_string(message[0])};
  }
}

} // namespace ventrik_host
