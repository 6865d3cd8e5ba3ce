// What a session script expects of the module, and the check of it
// against what the module did on a line.
//
//   expect LINE result N                the line's last event's answer
//   expect LINE caption "TEXT"          the slot's caption now, exactly
//   expect LINE window title "TEXT"     the last event's window, its title
//   expect LINE window contains "TEXT"  ... shows TEXT: in the title, in an
//                                       item, or along a row of items
//   expect LINE window lacks "TEXT"     ... does not show TEXT
//   expect LINE window fits             ... is drawn as the module built
//                                       it: no item outside it or cut at
//                                       its edge, no text too long for its
//                                       item (dialog/layout_faults.h)
//   expect LINE no window               the last event showed none
//   expect LINE user KEYWORD=VALUE      the caller's field now, as the
//                                       module left it (read as --user
//                                       reads it)
//
// Once the line has hung up, the caption and the caller are as they were
// when it did.
//
// A failed check says what was expected and what was found; the session
// names the script's line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/result.h"
#include "standins/tarselw/stand_in_host.h"

namespace hosting {

struct Expectation {
  enum class Kind {
    kResult,
    kCaption,
    kTitle,
    kContains,
    kLacks,
    kFits,
    kNoWindow,
    kUser
  };
  Kind kind = Kind::kResult;
  std::uint16_t line = 0;
  std::uint32_t number = 0; // kResult
  std::string text;         // the text, or for kUser "KEYWORD=VALUE"

  // The line as the script would say it, for messages.
  std::string Text() const;
};

// What may follow "expect", for a usage text.
inline constexpr std::string_view kExpectationWords =
    "LINE result N | caption \"TEXT\" | window title \"TEXT\" | window "
    "contains \"TEXT\" | window lacks \"TEXT\" | window fits | no window | "
    "user KEYWORD=VALUE";

// The words after "expect"; an expectation, or why these words are none.
result::Result<Expectation>
ParseExpectation(const std::vector<std::string> &words);

// What the module did on a line, as far as expectations look.
struct LineOutcome {
  std::optional<std::uint32_t> result;   // of the line's last event
  std::optional<tarselw::Dialog> window; // shown during that event
  std::string caption;
  tarselw::UserRecord caller;
};

// Empty when `outcome` meets `expectation`, or what was found instead.
std::string Check(const Expectation &expectation, const LineOutcome &outcome);

} // namespace hosting
