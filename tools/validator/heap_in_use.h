// How many bytes the process's heap holds for live allocations: the
// measure the lifecycle checks compare before and after many cycles.
#pragma once

#include <cstddef>

namespace validator {

std::size_t HeapInUse() noexcept;

} // namespace validator
