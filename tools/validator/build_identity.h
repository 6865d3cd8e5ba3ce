// The build identity a module and its instrumented copy carry (the
// section ".ventrik.build" that ventrik_add_plugin gives both, a hash of
// their sources and settings): a copy with another identity was not built
// from the module's sources and definitions, and its findings would be of
// another module.
#pragma once

#include <optional>
#include <string>

namespace validator {

// The identity in the ELF module file `path`; none when it carries none
// or cannot be read.
std::optional<std::string> BuildIdentityOf(const std::string &path);

// Why the instrumented copy `copy` does not stand for `module`, or empty
// when it does (or the module carries no identity to hold it to).
std::string CopyMismatch(const std::string &module, const std::string &copy);

} // namespace validator
