// Buffers that end at an inaccessible page, so an overrun crashes at once.
#include "tools/validator/guarded_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace validator {

GuardedBuffer::GuardedBuffer(std::size_t size) : size_(size) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t pages = (size + page - 1) / page;
  mapped_ = (pages + 1) * page;
  mapping_ = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) {
    throw std::bad_alloc();
  }
  auto *base = static_cast<std::uint8_t *>(mapping_);
  ::mprotect(base + pages * page, page, PROT_NONE);
  data_ = base + pages * page - size;
}

GuardedBuffer::~GuardedBuffer() { ::munmap(mapping_, mapped_); }

} // namespace validator
