// The libraries an ELF module names as needed (DT_NEEDED), read from its
// file: the instrumented copy's sanitizer runtimes must be loaded before
// anything else in the process that runs it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace validator {

// The DT_NEEDED names of the ELF file in `bytes` (32- or 64-bit, either
// byte order), in their order; empty when it is no ELF file or names none.
// Damaged files give what can be read within them and never more.
std::vector<std::string> NeededLibraries(std::span<const std::uint8_t> bytes);

// The same for a file; empty when it cannot be read.
std::vector<std::string> NeededLibrariesOf(const std::string &path);

// Of `needed`, the sanitizer runtimes, AddressSanitizer's first, as
// LD_PRELOAD wants them.
std::vector<std::string> SanitizerRuntimes(std::vector<std::string> needed);

} // namespace validator
