// The RT_VERSION resource of a PE module.
//
// The resource directory is three levels deep: type, name, language.  The
// walk takes the RT_VERSION type, then the name and the language the
// platform's GetFileVersionInfo takes: the resource named 1 where there is
// one (else the first), and of its languages the first there is of
// neutral, the user's language and English (else the first).  It never
// goes deeper than three levels, so a directory that points back at
// itself cannot make it loop.
#include <cstdint>
#include <optional>
#include <vector>

#include "version_resource/module_version_block.h"

namespace version_resource::module_file {

namespace {

using bytes::Bytes;
using bytes::U16;
using bytes::U32;

constexpr std::uint32_t kRtVersion = 16;
constexpr std::uint32_t kVersionInfoName = 1; // VS_VERSION_INFO
// The languages the platform's resource lookup tries, in its order:
// neutral, the user's language, English.  The user's language is fixed
// here as English (United States), the language the Windows build's
// tests run in, so that both builds read the same table of a file.
constexpr std::uint16_t kLanguageOrder[] = {
    0x0000, // LANG_NEUTRAL, SUBLANG_NEUTRAL
    kUserLanguage,
    0x0009, // the user's language, no sublanguage: LANG_ENGLISH
    0x0409, // LANG_ENGLISH, SUBLANG_DEFAULT
};
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint64_t kDirectoryHeaderSize = 16;
constexpr std::uint64_t kDirectoryEntrySize = 8;

struct Sections {
  Bytes file;
  std::uint64_t table = 0; // file offset of the section table
  std::uint16_t count = 0;

  // The file's bytes from `rva` to the end of the section holding it.
  std::optional<Bytes> FromRva(std::uint32_t rva) const {
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t at = table + i * kSectionHeaderSize;
      const auto address = U32(file, at + 12);
      const auto raw_size = U32(file, at + 16);
      const auto raw_offset = U32(file, at + 20);
      if (!address || !raw_size || !raw_offset) {
        return std::nullopt;
      }
      if (rva >= *address && rva - *address < *raw_size) {
        const std::uint64_t offset =
            std::uint64_t{*raw_offset} + (rva - *address);
        const std::uint64_t section_end =
            std::uint64_t{*raw_offset} + *raw_size;
        if (offset >= file.size()) {
          return std::nullopt;
        }
        const std::uint64_t end =
            section_end < file.size() ? section_end : file.size();
        return bytes::Slice(file, offset, end - offset);
      }
    }
    return std::nullopt;
  }
};

// An entry of the resource directory at `directory`: its name or ID, and
// where it leads.
struct Entry {
  std::uint32_t name = 0;
  std::uint32_t target = 0;
};

std::optional<std::uint32_t> EntryCount(Bytes resources,
                                        std::uint64_t directory) {
  const auto named = U16(resources, directory + 12);
  const auto ids = U16(resources, directory + 14);
  if (!named || !ids) {
    return std::nullopt;
  }
  return std::uint32_t{*named} + *ids;
}

std::optional<Entry> EntryAt(Bytes resources, std::uint64_t directory,
                             std::uint32_t index) {
  const std::uint64_t at =
      directory + kDirectoryHeaderSize + index * kDirectoryEntrySize;
  const auto name = U32(resources, at);
  const auto target = U32(resources, at + 4);
  if (!name || !target) {
    return std::nullopt;
  }
  return Entry{*name, *target};
}

// The subdirectory an entry leads to, when it leads to one.
std::optional<std::uint64_t> Subdirectory(const Entry &entry) {
  if ((entry.target & kHighBit) == 0) {
    return std::nullopt;
  }
  return entry.target & ~kHighBit;
}

// The resource section and the RT_VERSION type's directory of names.
struct VersionDirectory {
  Sections sections;
  Bytes resources;
  std::uint64_t names = 0;
};

std::optional<VersionDirectory> FindVersionDirectory(Bytes file) {
  if (U16(file, 0) != 0x5A4D) { // "MZ"
    return std::nullopt;
  }
  const auto pe = U32(file, 0x3C);
  if (!pe || U32(file, *pe) != 0x00004550) { // "PE\0\0"
    return std::nullopt;
  }
  const std::uint64_t coff = std::uint64_t{*pe} + 4;
  const auto section_count = U16(file, coff + 2);
  const auto optional_size = U16(file, coff + 16);
  if (!section_count || !optional_size) {
    return std::nullopt;
  }
  const std::uint64_t optional = coff + 20;
  const auto magic = U16(file, optional);
  std::uint64_t directories = 0;
  std::uint64_t directory_count_at = 0;
  if (magic == 0x10B) { // PE32
    directory_count_at = optional + 92;
    directories = optional + 96;
  } else if (magic == 0x20B) { // PE32+
    directory_count_at = optional + 108;
    directories = optional + 112;
  } else {
    return std::nullopt;
  }
  const auto directory_count = U32(file, directory_count_at);
  const std::uint64_t resource_entry =
      directories + kResourceDirectoryIndex * 8;
  if (!directory_count || *directory_count <= kResourceDirectoryIndex ||
      resource_entry + 8 > optional + *optional_size) {
    return std::nullopt;
  }
  const auto resource_rva = U32(file, resource_entry);
  if (!resource_rva || *resource_rva == 0) {
    return std::nullopt;
  }

  const Sections sections{file, optional + *optional_size, *section_count};
  const auto resources = sections.FromRva(*resource_rva);
  if (!resources) {
    return std::nullopt;
  }

  // Level 1: the RT_VERSION type.
  const auto types = EntryCount(*resources, 0);
  if (!types) {
    return std::nullopt;
  }
  for (std::uint32_t i = 0; i < *types; ++i) {
    const auto entry = EntryAt(*resources, 0, i);
    if (!entry) {
      return std::nullopt;
    }
    if (entry->name == kRtVersion) {
      const auto names = Subdirectory(*entry);
      if (!names) {
        return std::nullopt;
      }
      return VersionDirectory{sections, *resources, *names};
    }
  }
  return std::nullopt;
}

// The resource a language entry (level 3) leads to.
std::optional<Bytes> DataOf(const VersionDirectory &directory,
                            const Entry &language) {
  if (Subdirectory(language)) {
    return std::nullopt;
  }
  const auto data_rva = U32(directory.resources, language.target);
  const auto data_size =
      U32(directory.resources, std::uint64_t{language.target} + 4);
  if (!data_rva || !data_size) {
    return std::nullopt;
  }
  const auto data = directory.sections.FromRva(*data_rva);
  if (!data) {
    return std::nullopt;
  }
  return bytes::Slice(*data, 0, *data_size);
}

// The entries of the directory at `at`, in order; nothing when one of them
// cannot be read.
std::optional<std::vector<Entry>> Entries(Bytes resources, std::uint64_t at) {
  const auto count = EntryCount(resources, at);
  if (!count) {
    return std::nullopt;
  }
  std::vector<Entry> entries;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto entry = EntryAt(resources, at, i);
    if (!entry) {
      return std::nullopt;
    }
    entries.push_back(*entry);
  }
  return entries;
}

} // namespace

std::optional<Bytes> FindPeVersionResource(Bytes file) {
  const auto directory = FindVersionDirectory(file);
  if (!directory) {
    return std::nullopt;
  }
  // Level 2: the resource named 1 (VS_VERSION_INFO), else the first.
  const auto names = Entries(directory->resources, directory->names);
  if (!names || names->empty()) {
    return std::nullopt;
  }
  const Entry *name = &names->front();
  for (const Entry &entry : *names) {
    if (entry.name == kVersionInfoName) {
      name = &entry;
      break;
    }
  }
  const auto languages_at = Subdirectory(*name);
  const auto languages = languages_at
                             ? Entries(directory->resources, *languages_at)
                             : std::nullopt;
  if (!languages || languages->empty()) {
    return std::nullopt;
  }
  // Level 3: the first language of the platform's order there is, else
  // the first.
  const Entry *language = &languages->front();
  bool chosen = false;
  for (const std::uint16_t wanted : kLanguageOrder) {
    for (const Entry &entry : *languages) {
      if (entry.name == wanted) {
        language = &entry;
        chosen = true;
        break;
      }
    }
    if (chosen) {
      break;
    }
  }
  return DataOf(*directory, *language);
}

std::vector<VersionResource> ListPeVersionResources(Bytes file) {
  std::vector<VersionResource> out;
  const auto directory = FindVersionDirectory(file);
  const auto names = directory ? Entries(directory->resources, directory->names)
                               : std::nullopt;
  if (!names) {
    return out;
  }
  for (const Entry &name : *names) {
    const auto languages_at = Subdirectory(name);
    const auto languages = languages_at
                               ? Entries(directory->resources, *languages_at)
                               : std::nullopt;
    for (const Entry &language :
         languages ? *languages : std::vector<Entry>()) {
      if (const auto data = DataOf(*directory, language)) {
        out.push_back({name.name, language.name, *data});
      }
    }
  }
  return out;
}

} // namespace version_resource::module_file
