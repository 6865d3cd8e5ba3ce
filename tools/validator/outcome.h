// What a check came to, and how the report names it.
#pragma once

#include <string_view>

namespace validator {

enum class Outcome { kPassed, kFailed, kSkipped, kCrashed, kTimedOut };

inline constexpr Outcome kAllOutcomes[] = {Outcome::kPassed, Outcome::kFailed,
                                           Outcome::kSkipped, Outcome::kCrashed,
                                           Outcome::kTimedOut};

constexpr std::string_view OutcomeName(Outcome outcome) noexcept {
  switch (outcome) {
  case Outcome::kPassed:
    return "passed";
  case Outcome::kFailed:
    return "failed";
  case Outcome::kSkipped:
    return "skipped";
  case Outcome::kCrashed:
    return "crashed";
  case Outcome::kTimedOut:
    return "timed out";
  }
  return "?";
}

// Passed and skipped checks let CI go on; the others stop it.
constexpr bool IsFailure(Outcome outcome) noexcept {
  return outcome != Outcome::kPassed && outcome != Outcome::kSkipped;
}

} // namespace validator
