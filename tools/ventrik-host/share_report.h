// What "check-share" checks, in the order it reports them, what each check
// found, and the verdict.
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
  kOtherHosts,
};

// The README's section that gives each share's settings, which every
// failure points to.
inline constexpr char kShareSection[] =
    "\"A board directory shared between machines\"";

class ShareReport {
public:
  // `check` failed, for the reason `failure`.
  void Fail(ShareCheck check, const std::string &failure) {
    findings_.push_back({check, failure});
  }
  bool Failed(ShareCheck check) const;
  bool Fit() const { return findings_.empty(); }
  // One line a check, each failure with what it found and what to change;
  // `hosts` is how many hosts ran the check at once.
  void Print(std::ostream &out, unsigned hosts) const;
  // The last line: fit or not, and for one host what was not checked.
  void PrintVerdict(std::ostream &out, const std::string &directory,
                    unsigned hosts) const;

private:
  struct Finding {
    ShareCheck check;
    std::string failure;
  };
  std::vector<Finding> findings_;
};

} // namespace ventrik_host
