// The list of users on other slots: insertion at the front, removal of the
// front-most equal entry, each a constant expected amount of work.
#include "framework/connected_user_list.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Fibonacci hashing: the top bits of the product spread ids that differ in
// any bit, consecutive ones included.
std::size_t HomeOf(std::int32_t id, unsigned bits) noexcept {
  const std::uint64_t product =
      std::uint64_t{static_cast<std::uint32_t>(id)} * 0x9E3779B97F4A7C15u;
  return static_cast<std::size_t>(product >> (64 - bits));
}

} // namespace

// An indexed list has every entry on its id's chain and the table leading
// to every chain: walking the table, the entries are released without
// waiting for each one to be read before the next is known.
ConnectedUserList::~ConnectedUserList() {
  if (indexed_) {
    for (std::size_t s = 0; s < SlotCount(); ++s) {
      for (Entry *entry = slots_[s].newest; entry != nullptr;) {
        Entry *older = entry->older_same_id;
        delete entry;
        entry = older;
      }
    }
  } else {
    for (Entry *entry = newest_; entry != nullptr;) {
      Entry *older = entry->older;
      delete entry;
      entry = older;
    }
  }
  delete spare_;
}

std::size_t ConnectedUserList::Find(std::int32_t id) const noexcept {
  const std::size_t mask = SlotCount() - 1;
  std::size_t at = HomeOf(id, slot_bits_);
  while (slots_[at].newest != nullptr && slots_[at].id != id) {
    at = (at + 1) & mask;
  }
  return at;
}

void ConnectedUserList::Vacate(std::size_t at) noexcept {
  const std::size_t mask = SlotCount() - 1;
  for (std::size_t next = (at + 1) & mask; slots_[next].newest != nullptr;
       next = (next + 1) & mask) {
    // An id may move back to `at` only if its probe passed `at` on the
    // way from its home slot to `next`.
    const std::size_t home = HomeOf(slots_[next].id, slot_bits_);
    if (((next - home) & mask) >= ((next - at) & mask)) {
      slots_[at] = slots_[next];
      at = next;
    }
  }
  slots_[at] = Slot{};
}

void ConnectedUserList::Rehash(unsigned bits) noexcept {
  const std::size_t size = std::size_t{1} << bits;
  std::unique_ptr<Slot[]> slots(new (std::nothrow) Slot[size]());
  if (slots == nullptr) {
    return;
  }
  for (std::size_t s = 0; s < SlotCount(); ++s) {
    if (slots_[s].newest != nullptr) {
      std::size_t at = HomeOf(slots_[s].id, bits);
      while (slots[at].newest != nullptr) {
        at = (at + 1) & (size - 1);
      }
      slots[at] = slots_[s];
    }
  }
  heap_slots_ = std::move(slots);
  slots_ = heap_slots_.get();
  slot_bits_ = bits;
}

void ConnectedUserList::MakeRoomFor(std::size_t ids) noexcept {
  unsigned bits = slot_bits_;
  while ((std::size_t{1} << bits) * 3 < 4 * ids) {
    ++bits;
  }
  if (bits != slot_bits_) {
    Rehash(bits);
  }
}

void ConnectedUserList::ReserveMore(std::size_t more) noexcept {
  // Every entry might bring a new id.  Far beyond what a 16-bit message
  // holds the table grows as it goes instead.
  if (indexed_) {
    MakeRoomFor(ids_ + std::min<std::size_t>(more, 1 << 16));
  }
}

bool ConnectedUserList::Index(Entry *entry) noexcept {
  const std::int32_t id = entry->record.MultiID;
  std::size_t at = Find(id);
  if (slots_[at].newest != nullptr) {
    entry->older_same_id = slots_[at].newest;
  } else {
    if (4 * (ids_ + 1) > SlotCount() * 3) {
      Rehash(slot_bits_ + 1);
      at = Find(id);
    }
    // A table that could not grow fills up further, but keeps a free slot
    // so that probes end.
    if (ids_ + 1 >= SlotCount()) {
      return false;
    }
    entry->older_same_id = nullptr;
    slots_[at].id = id;
    ++ids_;
  }
  slots_[at].newest = entry;
  return true;
}

bool ConnectedUserList::BuildIndex() noexcept {
  MakeRoomFor(count_);
  // Oldest first, as they came, so that each chain ends newest first.
  for (Entry *entry = oldest_; entry != nullptr; entry = entry->newer) {
    if (!Index(entry)) {
      std::fill(slots_, slots_ + SlotCount(), Slot{});
      ids_ = 0;
      return false;
    }
  }
  indexed_ = true;
  return true;
}

bool ConnectedUserList::PushFront(const TsBroadEnter &record) noexcept {
  // Filled in place: the record is copied once, and nothing is cleared
  // first.
  Entry *entry = spare_ != nullptr ? std::exchange(spare_, nullptr)
                                   : new (std::nothrow) Entry;
  if (entry == nullptr) {
    return false;
  }
  entry->newer = nullptr;
  entry->older = newest_;
  entry->older_same_id = nullptr;
  entry->record = record;
  // A full table that cannot grow leaves the record out, as if its copy
  // had failed.
  if (indexed_ && !Index(entry)) {
    spare_ = entry;
    return false;
  }
  (newest_ != nullptr ? newest_->newer : oldest_) = entry;
  newest_ = entry;
  ++count_;
  return true;
}

bool ConnectedUserList::RemoveFirst(const TsBroadEnter &record) noexcept {
  Entry *entry = nullptr;
  if (indexed_ || BuildIndex()) {
    const std::size_t at = Find(record.MultiID);
    entry = slots_[at].newest;
    if (entry == nullptr) {
      return false;
    }
    if (entry->older_same_id != nullptr) {
      slots_[at].newest = entry->older_same_id;
    } else {
      Vacate(at);
      --ids_;
    }
  } else {
    // No memory for the table: the list is searched from the front.
    entry = newest_;
    while (entry != nullptr && !(entry->record == record)) {
      entry = entry->older;
    }
    if (entry == nullptr) {
      return false;
    }
  }
  (entry->newer != nullptr ? entry->newer->older : newest_) = entry->older;
  (entry->older != nullptr ? entry->older->newer : oldest_) = entry->newer;
  // Kept for the next insertion: on a busy board every leave is soon
  // followed by an enter.
  if (spare_ == nullptr) {
    spare_ = entry;
  } else {
    delete entry;
  }
  --count_;
  return true;
}
