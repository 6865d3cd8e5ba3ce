// Broadcast messages as trace text: each record with its fields, an
// all-here with its records.
#include "tools/hosting/broadcast_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "standins/tarselw/stand_in_host.h"

namespace hosting {
namespace {

// A name field up to its NUL, or whole when it has none.
template <std::size_t N> std::string NameText(const char (&field)[N]) {
  // The search stops at the field's size, so a name that fills its field without a NUL is not read
  // past its end.
  const auto *end = static_cast<const char *>(std::memchr(field, '\0', N));
  return tarselw::QuotedText(
      std::string_view(field, end ? static_cast<std::size_t>(end - field) : N));
}

// Copies the bytes out, since a record inside a message need not be aligned for its type. Nothing
// is checked here: the caller makes sure that a whole record lies at `at`.
TsBroadEnter RecordAt(const std::uint8_t *at) {
  TsBroadEnter record;
  std::memcpy(&record, at, sizeof record);
  return record;
}

} // namespace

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
  // Must come first: both the code byte and the subspan after it need at least one byte.
  if (message.empty()) {
    return {"empty"};
  }
  const auto payload = message.subspan(broadcast::kCodeSize);
  // Longer payloads pass too; the bytes after the first record are ignored for enter and leave.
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
    // The count is stored low byte first: bytes 2 and 1 make 258.
    const std::size_t count = payload[0] | (std::size_t{payload[1]} << 8);
    const auto records = payload.subspan(broadcast::kCountSize);
    // Rounds down, so a record cut off at the end is not counted.
    const std::size_t fit = records.size() / broadcast::kRecordSize;
    std::vector<std::string> lines = {"all-here of " + std::to_string(count)};
    if (fit < count) {
      lines[0] += " (" + std::to_string(fit) + " in the message)";
    }
    // Bounded by both numbers: a count of 3 with room for 2 lists 2, and a count of 1 with room
    // for 2 lists 1.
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

} // namespace hosting
