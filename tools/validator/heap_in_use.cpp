// How much heap is in use, from the allocator in the build (malloc or ASan's).
#include "tools/validator/heap_in_use.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define VENTRIK_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENTRIK_ASAN_HEAP 1
#endif
#endif

#if defined(VENTRIK_ASAN_HEAP)
// The sanitizer's allocator replaces malloc's, and malloc's own figures
// then stay at zero; it keeps a count of its own.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace validator {

std::size_t HeapInUse() noexcept {
#if defined(VENTRIK_ASAN_HEAP)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  // Large blocks are mapped on their own and counted apart.
  return info.uordblks + info.hblkhd;
#endif
}

} // namespace validator
