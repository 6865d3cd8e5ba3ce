// The list of users on other slots: insertion at the front, removal of the
// front-most equal entry.
#include "framework/connected_user_list.h"

#include <new>

bool ConnectedUserList::PushFront(const TsBroadEnter &record) noexcept {
  try {
    entries_.push_front(record);
  } catch (const std::bad_alloc &) {
    return false;
  }
  ++count_;
  return true;
}

bool ConnectedUserList::RemoveFirst(const TsBroadEnter &record) noexcept {
  for (auto before = entries_.before_begin(), it = entries_.begin();
       it != entries_.end(); before = it++) {
    if (*it == record) {
      entries_.erase_after(before);
      --count_;
      return true;
    }
  }
  return false;
}
