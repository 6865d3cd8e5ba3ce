// The one check of a caller's field or a board setting given by keyword
// ("FIRST=Ann", "SYSTEMNAME=My BBS"), for every option and event that sets
// one: --user, --system, --first and the caller's other name options, the
// board's text options and a session's events.  A value passes when the
// host's record can hold it (host_inputs.h): a text within the field's
// size and with no NUL byte, a number within its width, a date within the
// host's range.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "result/result.h"

namespace hosting {

result::Result<void> CheckUserInput(std::string_view assignment);
result::Result<void> CheckBoardInput(std::string_view assignment);

// "KEYWORD=" of every field a caller's or a board's assignment may set,
// for a shell to complete.
std::vector<std::string> UserInputStarts();
std::vector<std::string> BoardInputStarts();

} // namespace hosting
