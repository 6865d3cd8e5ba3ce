// Finds the version resource inside a module file's bytes.
//
// A PE module (a Windows DLL or EXE) keeps it as the RT_VERSION resource of
// its resource section.  An ELF module keeps the same bytes as the whole of
// a section named ".ventrik.version".  Either way the result is the
// resource's bytes as the container states their size; the tree inside is
// for version_tree.h to read.  Nothing is found in a file that is neither,
// or whose headers, tables or offsets do not hold together.
#pragma once

#include <optional>

#include "version_resource/byte_reader.h"

namespace version_resource::module_file {

inline constexpr char kElfVersionSection[] = ".ventrik.version";

std::optional<bytes::Bytes> FindVersionResource(bytes::Bytes file);

std::optional<bytes::Bytes> FindPeVersionResource(bytes::Bytes file);
std::optional<bytes::Bytes> FindElfVersionSection(bytes::Bytes file);

} // namespace version_resource::module_file
