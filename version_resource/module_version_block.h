// Finds the version resource inside a module file's bytes.
//
// A PE module (a Windows DLL or EXE) keeps it as the RT_VERSION resource of
// its resource section.  An ELF module keeps the same bytes as the whole of
// a section named ".ventrik.version".  Either way the result is the
// resource's bytes as the container states their size; the tree inside is
// for version_tree.h to read.  Nothing is found in a file that is neither,
// or whose headers, tables or offsets do not hold together.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "version_resource/byte_reader.h"

namespace version_resource::module_file {

inline constexpr char kElfVersionSection[] = ".ventrik.version";

// The user's language our reader assumes where the platform would ask the
// system: English (United States).
inline constexpr std::uint16_t kUserLanguage = 0x0409;

// The resource the platform's GetFileVersionInfo reads (for a PE module
// with several, see pe_version_resource.cpp).
std::optional<bytes::Bytes> FindVersionResource(bytes::Bytes file);

// One version resource of a module: its name (an ID, or a directory
// string's offset with the high bit set), its language and its bytes.
struct VersionResource {
  std::uint32_t name = 0;
  std::uint32_t language = 0;
  bytes::Bytes data;
};
// Every version resource of the file in the order its directory lists
// them; an ELF module has one, named 1, of the neutral language.
std::vector<VersionResource> ListVersionResources(bytes::Bytes file);

std::optional<bytes::Bytes> FindPeVersionResource(bytes::Bytes file);
std::vector<VersionResource> ListPeVersionResources(bytes::Bytes file);
std::optional<bytes::Bytes> FindElfVersionSection(bytes::Bytes file);

// The bytes of the ELF file's section named `name` (the first of that
// name); nothing when there is none, it has no bytes in the file, or the
// file does not hold together.
std::optional<bytes::Bytes> FindElfSection(bytes::Bytes file,
                                           std::string_view name);

} // namespace version_resource::module_file
