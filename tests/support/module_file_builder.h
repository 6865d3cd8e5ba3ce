// Builds module files around a version resource: minimal ELF files (32- or
// 64-bit, either byte order) with the resource as a section, and minimal PE
// files (PE32 or PE32+) with it as the RT_VERSION resource.  The offsets
// that come back let a test damage chosen fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "version_resource/version_tree_writer.h"

namespace test_modules {

using Bytes = std::vector<std::uint8_t>;

struct ElfOptions {
  bool elf64 = true;
  bool big_endian = false;
  std::string section_name = ".ventrik.version";
};

struct ElfFile {
  Bytes bytes;
  std::size_t resource = 0;        // file offset of the resource bytes
  std::size_t section_headers = 0; // of the section header table
  std::size_t header_size = 0;     // of one section header
};

ElfFile WrapInElf(const Bytes &resource, const ElfOptions &options = {});

struct PeOptions {
  bool pe32_plus = false;
};

struct PeFile {
  Bytes bytes;
  std::size_t resource_directory = 0; // file offset of the root directory
  std::size_t data_entry = 0;         // of the version's data entry
  std::size_t resource = 0;           // of the resource bytes
};

// One resource, named 1, in US English.
PeFile WrapInPe(const Bytes &resource, const PeOptions &options = {});

// Several: each with its name and language, in this order.  `data_entry`
// and `resource` are the first one's.
struct PeResource {
  std::uint32_t name = 1;
  std::uint32_t language = 0x409;
  Bytes resource;
};
PeFile WrapInPeResources(const std::vector<PeResource> &resources,
                         const PeOptions &options = {});

// A version description with the usual strings, for version a.b.c.d.
version_resource::VersionInfo
StandardInfo(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d,
             const std::string &company = "Ventrik");

// The standard tree of `info` in the 32-bit encoding.
Bytes StandardResource(const version_resource::VersionInfo &info);

void WriteFile(const std::string &path, const Bytes &bytes);
Bytes ReadFile(const std::string &path);

} // namespace test_modules
