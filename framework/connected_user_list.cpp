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

// Every entry is on its id's chain, and the table leads to every chain:
// walking the table, the entries are released without waiting for each
// one to be read before the next is known.
ConnectedUserList::~ConnectedUserList() {
  for (std::size_t s = 0; s < std::size_t{1} << slot_bits_; ++s) {
    for (Entry *entry = slots_[s].newest; entry != nullptr;) {
      Entry *older = entry->older_same_id;
      delete entry;
      entry = older;
    }
  }
  delete spare_;
}

std::size_t ConnectedUserList::Find(std::int32_t id) const noexcept {
  const std::size_t mask = (std::size_t{1} << slot_bits_) - 1;
  std::size_t at = HomeOf(id, slot_bits_);
  while (slots_[at].newest != nullptr && slots_[at].id != id) {
    at = (at + 1) & mask;
  }
  return at;
}

void ConnectedUserList::Vacate(std::size_t at) noexcept {
  const std::size_t mask = (std::size_t{1} << slot_bits_) - 1;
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
  for (std::size_t s = 0; s < std::size_t{1} << slot_bits_; ++s) {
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

void ConnectedUserList::ReserveMore(std::size_t more) noexcept {
  // Every entry might bring a new id.  Far beyond what a 16-bit message
  // holds the table grows as it goes instead.
  const std::size_t ids = ids_ + std::min<std::size_t>(more, 1 << 16);
  unsigned bits = slot_bits_;
  while ((std::size_t{1} << bits) < 2 * ids) {
    ++bits;
  }
  if (bits != slot_bits_) {
    Rehash(bits);
  }
}

bool ConnectedUserList::PushFront(const TsBroadEnter &record) noexcept {
  const Entry made{nullptr, newest_, nullptr, record};
  Entry *entry = spare_ != nullptr ? std::exchange(spare_, nullptr)
                                   : new (std::nothrow) Entry(made);
  if (entry == nullptr) {
    return false;
  }
  *entry = made;
  std::size_t at = Find(record.MultiID);
  if (slots_[at].newest != nullptr) {
    entry->older_same_id = slots_[at].newest;
  } else {
    if (2 * (ids_ + 1) > std::size_t{1} << slot_bits_) {
      Rehash(slot_bits_ + 1);
      at = Find(record.MultiID);
    }
    // A table that could not grow fills up further, but keeps a free slot
    // so that probes end: without one the record is left out, as if its
    // copy had failed.
    if (ids_ + 1 >= std::size_t{1} << slot_bits_) {
      spare_ = entry;
      return false;
    }
    slots_[at].id = record.MultiID;
    ++ids_;
  }
  slots_[at].newest = entry;
  if (newest_ != nullptr) {
    newest_->newer = entry;
  }
  newest_ = entry;
  ++count_;
  return true;
}

bool ConnectedUserList::RemoveFirst(const TsBroadEnter &record) noexcept {
  const std::size_t at = Find(record.MultiID);
  Entry *entry = slots_[at].newest;
  if (entry == nullptr) {
    return false;
  }
  if (entry->older_same_id != nullptr) {
    slots_[at].newest = entry->older_same_id;
  } else {
    Vacate(at);
    --ids_;
  }
  (entry->newer != nullptr ? entry->newer->older : newest_) = entry->older;
  if (entry->older != nullptr) {
    entry->older->newer = entry->newer;
  }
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
