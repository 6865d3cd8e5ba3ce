// The names of the new files a record is written to first.
#include "platform/files/temporary_name.h"

#include <cstddef>

namespace files {
namespace {

// The cut applies to the host alone, so the process id and counter that follow are never lost.
constexpr std::size_t kHostChars = 64;

// TemporaryName and IsTemporaryNameOf share this set; narrowing it could make names already on
// disk go unrecognised.
bool KeptInName(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

} // namespace

std::string TemporaryPrefix(std::string_view name) {
  std::string prefix(name);
  prefix += ".tmp-";
  return prefix;
}

std::string TemporaryName(std::string_view name, std::string_view host,
                          unsigned long process, unsigned long counter) {
  std::string out = TemporaryPrefix(name);
  const std::size_t kept = host.size() < kHostChars ? host.size() : kHostChars;
  for (std::size_t i = 0; i < kept; ++i) {
    out += KeptInName(host[i]) ? host[i] : '_';
  }
  // An empty host still gets a word: "a", "", 7, 0 gives "a.tmp-host-7-0".
  if (kept == 0) {
    out += "host";
  }
  out += '-';
  out += std::to_string(process);
  out += '-';
  out += std::to_string(counter);
  return out;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view candidate) {
  const std::string prefix = TemporaryPrefix(name);
  // The prefix alone is refused: at least one character must follow it.
  if (candidate.size() <= prefix.size() ||
      candidate.substr(0, prefix.size()) != prefix) {
    return false;
  }
  // Only the characters are checked, not the three parts, so "a.tmp-12-0" passes for "a" too.
  for (const char c : candidate.substr(prefix.size())) {
    if (!KeptInName(c)) {
      return false; // no separator, so nothing outside the directory
    }
  }
  return true;
}

} // namespace files
