/// @file
/// The users on other slots, as broadcasts announced them.
///
/// Owned copies, newest first, with their count.  Duplicates are allowed;
/// lookups go by record equality (MultiID), and of several equal entries the
/// newest is found first.
///
/// A full board sends every object a leave on each hang-up, so removal must
/// not walk the list: the entries form a doubly linked list (unlinked in
/// place), and an open-addressing table keyed by MultiID leads to the
/// newest entry of each id, which leads on to the older entries with the
/// same id.  The table holds the ids themselves, so a lookup touches one
/// place of it and no entry but the one it wants.  Every entry is one
/// allocation (the storage of the last one removed is kept for the next).
/// The table is made at the first removal; it lives in the object while
/// the list holds few distinct ids, and then grows on the heap.  Without
/// memory for it the list is searched from the front, as a plain list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "framework/broad_enter.h"

class ConnectedUserList {
  struct Entry {
    Entry *newer;
    Entry *older;
    /// The next older entry with this MultiID.
    Entry *older_same_id;
    TsBroadEnter record;
  };
  /// One id's place in the table; free while `newest` is null.
  struct Slot {
    std::int32_t id;
    Entry *newest;
  };

public:
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TsBroadEnter;
    using difference_type = std::ptrdiff_t;
    using pointer = const TsBroadEnter *;
    using reference = const TsBroadEnter &;

    const_iterator() noexcept = default;
    reference operator*() const noexcept { return at_->record; }
    pointer operator->() const noexcept { return &at_->record; }
    const_iterator &operator++() noexcept {
      at_ = at_->older;
      return *this;
    }
    const_iterator operator++(int) noexcept {
      const_iterator before = *this;
      at_ = at_->older;
      return before;
    }
    friend bool operator==(const_iterator, const_iterator) noexcept = default;

  private:
    friend class ConnectedUserList;
    explicit const_iterator(const Entry *at) noexcept : at_(at) {}
    const Entry *at_ = nullptr;
  };

  ConnectedUserList() noexcept = default;
  ~ConnectedUserList();
  ConnectedUserList(const ConnectedUserList &) = delete;
  ConnectedUserList &operator=(const ConnectedUserList &) = delete;

  /// Puts a copy of `record` at the front.  False, and no change, when no
  /// memory is left for the copy.
  bool PushFront(const TsBroadEnter &record) noexcept;

  /// Unlinks and releases the front-most entry equal to `record`.  False
  /// when there is none.
  bool RemoveFirst(const TsBroadEnter &record) noexcept;

  /// Readies the table for `more` entries beyond those held, so that a run
  /// of insertions does not grow it step by step.  Without memory nothing
  /// changes; the insertions still succeed, only slower.
  void ReserveMore(std::size_t more) noexcept;

  std::size_t Count() const noexcept { return count_; }
  bool Empty() const noexcept { return count_ == 0; }
  const_iterator begin() const noexcept { return const_iterator(newest_); }
  const_iterator end() const noexcept { return const_iterator(); }

private:
  /// Three slots in four at most are taken, so that probes stay short.
  static constexpr unsigned kInlineSlotBits = 4;

  std::size_t SlotCount() const noexcept {
    return std::size_t{1} << slot_bits_;
  }
  /// The slot that holds `id`, or the free one where it would go.
  std::size_t Find(std::int32_t id) const noexcept;
  /// Frees slot `at`, moving up the ids that probed past it.
  void Vacate(std::size_t at) noexcept;
  /// Moves the table to 2^bits slots; on no memory it stays as it is.
  void Rehash(unsigned bits) noexcept;
  /// Grows the table for `ids` distinct ids, if it can.
  void MakeRoomFor(std::size_t ids) noexcept;
  /// Puts `entry` at the head of its id's chain; false, and no change,
  /// when the table is full and cannot grow.
  bool Index(Entry *entry) noexcept;
  /// Indexes every entry; false, and no index, without memory for it.
  bool BuildIndex() noexcept;

  Entry *newest_ = nullptr;
  Entry *oldest_ = nullptr; // where indexing starts
  /// The table is made at the first removal, so that a list that only
  /// fills and goes never pays for it.
  bool indexed_ = false;
  Entry *spare_ = nullptr; // the last entry removed, for the next one added
  std::size_t count_ = 0;
  std::size_t ids_ = 0; // distinct MultiIDs, one slot each
  unsigned slot_bits_ = kInlineSlotBits;
  Slot *slots_ = inline_slots_;
  std::unique_ptr<Slot[]> heap_slots_;
  Slot inline_slots_[std::size_t{1} << kInlineSlotBits] = {};
};
