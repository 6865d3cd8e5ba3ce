// A module file's bytes, mapped read-only for one look: the readers of
// its headers touch those pages and no others, however large the file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace validator {

// Calls `use` with the bytes of the regular file `path`; false, without
// calling it, when the file cannot be opened, is no regular file, is empty
// or cannot be mapped.
bool WithMappedModule(
    const std::string &path,
    const std::function<void(std::span<const std::uint8_t>)> &use);

} // namespace validator
