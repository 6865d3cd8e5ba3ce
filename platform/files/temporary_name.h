// The names of the new files a record is written to before it replaces
// the old one, the same on POSIX and Windows.
#pragma once

#include <string>
#include <string_view>

namespace files {

// "<name>.tmp-<host>-<process>-<counter>": the host name (letters, digits,
// '.', '-' and '_' kept, anything else made '_', at most 64 characters)
// keeps machines sharing a directory apart, the process id the processes
// of one machine, the counter the files of one process.
std::string TemporaryName(std::string_view name, std::string_view host,
                          unsigned long process, unsigned long counter);

// Whether `candidate` is a temporary name of `name` (made by this routine
// or by earlier versions, which used the same prefix), and a bare name.
bool IsTemporaryNameOf(std::string_view name, std::string_view candidate);

// The prefix every temporary name of `name` starts with.
std::string TemporaryPrefix(std::string_view name);

} // namespace files
