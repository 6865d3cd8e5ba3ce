// The users on other slots, as broadcasts announced them.
//
// A singly linked list of owned copies, newest first, with its count.
// Duplicates are allowed; lookups go by record equality (MultiID) from the
// front, so of several equal entries the newest is found first.
#pragma once

#include <cstddef>
#include <forward_list>

#include "framework/broad_enter.h"

class ConnectedUserList {
public:
  using const_iterator = std::forward_list<TsBroadEnter>::const_iterator;

  // Puts a copy of `record` at the front.  False, and no change, when no
  // memory is left for the copy.
  bool PushFront(const TsBroadEnter &record) noexcept;

  // Unlinks and releases the front-most entry equal to `record`.  False
  // when there is none.
  bool RemoveFirst(const TsBroadEnter &record) noexcept;

  std::size_t Count() const noexcept { return count_; }
  bool Empty() const noexcept { return count_ == 0; }
  const_iterator begin() const noexcept { return entries_.begin(); }
  const_iterator end() const noexcept { return entries_.end(); }

private:
  std::forward_list<TsBroadEnter> entries_;
  std::size_t count_ = 0;
};
