// The results of a validation as JUnit XML, the form CI systems show:
// one test suite for the module, one test case per check.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/validator/check.h"
#include "tools/validator/child_process.h"

namespace validator {

struct CheckResult {
  const Check *check = nullptr;
  CheckReport report;
  std::chrono::duration<double> time{};
};

// Writes the report to `path`, replacing what is there.  A passed check is
// a plain test case; a failed one has a <failure>, a crashed or timed-out
// one an <error>, a skipped one <skipped>, each with the check's findings
// as its text; notes go to <system-out>.  False when it cannot be written.
bool WriteJUnitReport(const std::string &path, const std::string &module_path,
                      std::uint64_t seed,
                      const std::vector<CheckResult> &results);

} // namespace validator
