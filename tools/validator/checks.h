// The bodies of the checks, one group per file, and the list that names
// them (check_list.cpp).
#pragma once

#include <vector>

#include "tools/validator/check.h"

namespace validator {

// Every check, ordered from quick to thorough.
const std::vector<Check> &AllChecks();

void CheckLoads(CheckRun &run);
void CheckLoadTime(CheckRun &run);
void CheckRegistersOnce(CheckRun &run);
void CheckNoObject(CheckRun &run);
void CheckVersionQuery(CheckRun &run);
void CheckVersionResource(CheckRun &run);
void CheckLifecycle(CheckRun &run);
void CheckLifecycleWithUsers(CheckRun &run);
void CheckBoundaries(CheckRun &run);
void CheckProcess(CheckRun &run);
void CheckFieldLimits(CheckRun &run);
void CheckDialogs(CheckRun &run);
void CheckFuzz(CheckRun &run);
void CheckFuzzThorough(CheckRun &run);

} // namespace validator
