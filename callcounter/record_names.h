// The names of the call counter's record and of the files beside it, for
// the module, the host program that reports the record and the tools that
// look at a board directory.  The record is opened by its bare name: it
// lives in the host's current directory, the board directory.
#pragma once

#include <string>

namespace record_names {

inline constexpr char kRecord[] = "call_cnt.cfg";
// "<record>.lock": the lock file every update of the record takes.
inline constexpr char kLockSuffix[] = ".lock";
// "<record>.tmp": the new record, written whole and renamed over the old.
inline constexpr char kNewFileSuffix[] = ".tmp";

// The record of the board in `directory`, for a tool that names it.
inline std::string RecordIn(const std::string &directory) {
  return (directory.empty() || directory.back() == '/' ? directory
                                                       : directory + "/") +
         kRecord;
}

} // namespace record_names
