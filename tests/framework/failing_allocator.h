// Makes chosen allocations of this test program fail, by replacing the
// global operator new.  Only allocations made while a FailAllocations
// object lives are counted; the k-th of them (from 0) fails with
// std::bad_alloc when bit k of its mask is set.
#pragma once

#include <cstdint>

class FailAllocations {
public:
  static constexpr std::uint64_t kAll = ~std::uint64_t{0};

  explicit FailAllocations(std::uint64_t mask) noexcept;
  ~FailAllocations();
  FailAllocations(const FailAllocations &) = delete;
  FailAllocations &operator=(const FailAllocations &) = delete;

  // How many allocations were asked for so far, failed ones included.
  static unsigned Attempts() noexcept;
};
