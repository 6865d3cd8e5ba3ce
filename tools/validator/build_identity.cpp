#include "tools/validator/build_identity.h"

#include <cctype>
#include <cstdint>
#include <span>

#include "tools/validator/mapped_module.h"
#include "version_resource/module_version_block.h"

namespace validator {
namespace {

constexpr char kSection[] = ".ventrik.build";
// Ours are 32 hex digits; anything longer is not ours to quote whole.
constexpr std::size_t kMostDigits = 64;

} // namespace

std::optional<std::string> BuildIdentityOf(const std::string &path) {
  std::optional<std::string> identity;
  WithMappedModule(path, [&](std::span<const std::uint8_t> bytes) {
    const auto section =
        version_resource::module_file::FindElfSection(bytes, kSection);
    if (!section) {
      return;
    }
    std::string text;
    for (const std::uint8_t byte : *section) {
      if (byte == 0 || text.size() == kMostDigits) {
        break;
      }
      text.push_back(std::isxdigit(byte) != 0 ? static_cast<char>(byte) : '?');
    }
    identity = text;
  });
  return identity;
}

std::string CopyMismatch(const std::string &module, const std::string &copy) {
  const std::optional<std::string> own = BuildIdentityOf(module);
  if (!own) {
    return "";
  }
  const std::optional<std::string> copys = BuildIdentityOf(copy);
  if (copys == own) {
    return "";
  }
  return "the instrumented copy " + copy +
         " was not built from the module's sources and definitions (" +
         (copys ? "its build identity " + *copys
                : std::string("it carries no build identity")) +
         ", the module's " + *own +
         "): rebuild both, or name the right copy with --checked";
}

} // namespace validator
