// Which file system the plug-in uses.
#include "platform/files/file_system.h"
#include "platform/files/platform_file_system.h"

namespace files {
namespace {

// Keeps one process-wide pointer that scopes swap; null selects the platform's file system.
FileSystem *current = nullptr;

} // namespace

FileSystem &CurrentFileSystem() noexcept {
  return current != nullptr ? *current : PlatformFileSystem();
}

ScopedFileSystem::ScopedFileSystem(FileSystem &replacement) noexcept
    : previous_(current) {
  current = &replacement;
}

// Nested scopes must end in reverse order, so each restores its predecessor.
ScopedFileSystem::~ScopedFileSystem() { current = previous_; }

} // namespace files
