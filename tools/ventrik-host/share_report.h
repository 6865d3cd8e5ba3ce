// What "check-share" checks, in the order it reports them, and what each
// check found.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ventrik_host {

enum class ShareCheck {
  kExclusiveCreate,
  kProcessLock,
  kMeeting,
  kUpdates,
  kLockBetweenHosts,
  kLatestRecord,
};

class ShareReport {
public:
  // `check` failed, for the reason `failure`.
  void Fail(ShareCheck check, const std::string &failure) {
    findings_.push_back({check, failure});
  }
  bool Fit() const { return findings_.empty(); }
  // One line a check, each failure with what it found; `hosts` is how many
  // hosts ran the check at once.
  void Print(std::ostream &out, unsigned hosts) const;

private:
  struct Finding {
    ShareCheck check;
    std::string failure;
  };
  std::vector<Finding> findings_;
};

} // namespace ventrik_host
