// What a host program is told about a call, by keyword: any field of the
// caller ("USERTOTALCALL=41", "BIRTH=1990-12-24"), any board setting
// ("SYSTEMNAME=My BBS") and the clock ("2026-12-24 08:30:00").
//
// The keywords are the field vocabulary's own
// (callcounter/fields/field_keywords.h) and each value is checked against its
// field: a text within the field's limit, a number within its width, a date
// that is a day of the calendar the host's dates can hold.  A value that does
// not fit is refused with a text that names the keyword and the field's limit
// or range; an unknown keyword with the keywords there are and those it
// was likely meant to be (one edit away, or with "USER" in front).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "result/result.h"
#include "standins/tarselw/stand_in_host.h"

namespace hosting {

// Sets the caller's field that `assignment` ("KEYWORD=VALUE") names, or
// says why it was refused (the caller is unchanged then).
result::Result<void> SetUserInput(tarselw::UserRecord &caller,
                                  std::string_view assignment);
// The same for a board setting.
result::Result<void> SetBoardInput(tarselw::BoardSettings &board,
                                   std::string_view assignment);

// Fills every text field of the caller to the most its record holds, with
// "W" (the widest letter) repeated: what a host may write into a buffer
// that asks for each field at its limit.
void FillUserTexts(tarselw::UserRecord &caller);

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (a "T" may
// stand for the blank) as a host date value, or why it is none.
result::Result<std::uint32_t> ParseClock(std::string_view text);

// The text of the caller's field named by `keyword` as the record holds
// it, the way SetUserInput reads it ("41", "1990-12-24", "Ann"), or why
// there is no such field.
result::Result<std::string> UserInput(const tarselw::UserRecord &caller,
                                      std::string_view keyword);

} // namespace hosting
