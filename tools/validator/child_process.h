// Runs one check's body in a child process with a time limit.
//
// The child reports over a pipe, one message per line; the parent waits on
// the pipe and on a pidfd of the child with the time left as the poll
// timeout, so nothing sleeps for a fixed time.  A child that is still
// running at the deadline is killed; after every check whatever the child
// started is killed too (see StrayWatch), and a check whose module left
// processes running fails.  An interruption of the validator ends the wait
// at once, with the child and its processes killed the same way.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tools/validator/check.h"
#include "tools/validator/outcome.h"

namespace validator {

struct CheckReport {
  Outcome outcome = Outcome::kPassed;
  std::vector<std::string> findings; // why it failed, or was skipped
  std::vector<std::string> notes;
  std::string last_step;    // what the child was doing last
  std::string ending;       // how a child that did not finish ended
  bool interrupted = false; // the validator was told to stop (interruption.h)
};

CheckReport RunInChild(const Check &check, const CheckContext &context,
                       std::chrono::milliseconds time_limit);

} // namespace validator
