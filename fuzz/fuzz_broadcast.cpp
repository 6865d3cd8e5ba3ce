// Arbitrary broadcast messages to a live call-counter object.
//
// An input is a small session: the slot's number (16 bits) and its user's
// identifier (32 bits), then messages, each as a 16-bit length and that
// many bytes (cut to what is left).  All numbers are little-endian.  Each
// message is sent from a heap buffer of exactly its length, so a read past
// it is caught; after each, the object's list must agree with its count
// and with a plain model of what the messages ask for.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>

#include "framework/broadcast_message.h"
#include "framework/plugin.h"
#include "standins/tarselw/stand_in_host.h"

namespace {

class Input {
public:
  Input(const std::uint8_t *data, std::size_t size) : at_(data), left_(size) {}
  std::size_t Left() const { return left_; }
  std::uint32_t Number(int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes && left_ > 0; ++i, ++at_, --left_) {
      value |= std::uint32_t{*at_} << (8 * i);
    }
    return value;
  }
  const std::uint8_t *Take(std::size_t n) {
    const std::uint8_t *p = at_;
    at_ += n;
    left_ -= n;
    return p;
  }

private:
  const std::uint8_t *at_;
  std::size_t left_;
};

TsBroadEnter RecordAt(const std::uint8_t *at) {
  TsBroadEnter r;
  std::memcpy(&r, at, sizeof r);
  return r;
}

// What the list should hold, front first.
struct Model {
  std::uint16_t own_slot;
  std::uint32_t own_user;
  std::deque<TsBroadEnter> entries;

  void Apply(const std::uint8_t *m, std::size_t n) {
    constexpr std::size_t kRecord = broadcast::kRecordSize;
    if (n == 0) {
      return;
    }
    if (m[0] == broadcast::kAllHere && n >= 3) {
      const std::size_t count = m[1] | (std::size_t{m[2]} << 8);
      for (std::size_t k = 0; k < count && 3 + (k + 1) * kRecord <= n; ++k) {
        entries.push_front(RecordAt(m + 3 + k * kRecord));
      }
    } else if (m[0] == broadcast::kEnter && n >= 1 + kRecord) {
      const TsBroadEnter r = RecordAt(m + 1);
      if (!(own_slot == r.Slot &&
            own_user == static_cast<std::uint32_t>(r.UserID))) {
        entries.push_front(r);
      }
    } else if (m[0] == broadcast::kLeave && n >= 1 + kRecord) {
      const TsBroadEnter r = RecordAt(m + 1);
      const auto it = std::find_if(
          entries.begin(), entries.end(),
          [&](const TsBroadEnter &e) { return e.MultiID == r.MultiID; });
      if (it != entries.end()) {
        entries.erase(it);
      }
    }
  }

  bool Matches(const ConnectedUserList &list) const {
    if (list.Count() !=
        static_cast<std::size_t>(std::distance(list.begin(), list.end()))) {
      return false;
    }
    return list.Count() == entries.size() &&
           std::equal(list.begin(), list.end(), entries.begin(),
                      [](const TsBroadEnter &a, const TsBroadEnter &b) {
                        return std::memcmp(&a, &b, sizeof a) == 0;
                      });
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  tarselw::Host &host = tarselw::Host::Instance();
  host.Reset();
  host.SetRecording(false);

  Input in(data, size);
  Model model{static_cast<std::uint16_t>(in.Number(2)), in.Number(4), {}};
  LPSLOT slot = host.OpenSlot(model.own_slot);
  host.User(slot).ID = model.own_user;
  char title[PLUG_TITLE_BUFFER_SIZE];
  PLUGTYPE(slot, title);
  const auto *object = static_cast<const Plugin *>(host.StoredPointer(slot));
  if (object == nullptr) {
    std::abort();
  }

  while (in.Left() > 0) {
    const std::size_t n = std::min<std::size_t>(in.Number(2), in.Left());
    auto message = std::make_unique<std::uint8_t[]>(n);
    std::memcpy(message.get(), in.Take(n), n);
    if (PLUGBROADCAST(slot, message.get(), static_cast<std::uint16_t>(n)) !=
        1) {
      std::abort();
    }
    model.Apply(message.get(), n);
    if (!model.Matches(object->ConnectList)) {
      std::abort();
    }
  }
  PLUGDESTROY(slot);
  host.CloseSlot(slot);
  return 0;
}
