// A replacement operator new that fails on chosen attempts, to test allocation
// failures.
#include "tests/framework/failing_allocator.h"

#include <cstdlib>
#include <new>

namespace {

// One thread at a time, like the plug-in itself.
bool g_armed = false;
unsigned g_attempts = 0;
std::uint64_t g_mask = 0;

void *Allocate(std::size_t n) {
  if (g_armed) {
    const unsigned k = g_attempts++;
    if (k >= 64 ? g_mask == FailAllocations::kAll : ((g_mask >> k) & 1) != 0) {
      throw std::bad_alloc();
    }
  }
  if (void *p = std::malloc(n != 0 ? n : 1)) {
    return p;
  }
  throw std::bad_alloc();
}

} // namespace

FailAllocations::FailAllocations(std::uint64_t mask) noexcept {
  g_mask = mask;
  g_attempts = 0;
  g_armed = true;
}

FailAllocations::~FailAllocations() { g_armed = false; }

unsigned FailAllocations::Attempts() noexcept { return g_attempts; }

// Every plain form is replaced, so that each pair of new and delete meets
// the same allocator.
void *operator new(std::size_t n) { return Allocate(n); }
void *operator new[](std::size_t n) { return Allocate(n); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  try {
    return Allocate(n);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
  return operator new(n, std::nothrow);
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept {
  std::free(p);
}
