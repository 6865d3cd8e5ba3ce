// What the version-check tests share: a plug-in naming a module file the
// test wrote, the buffers a host passes, and the module files themselves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "tests/framework/test_plugins.h"
#include "tests/support/module_file_builder.h"
#include "tests/support/scratch_directory.h"

namespace module_check_test {

using test_modules::Bytes;
using Buffer = std::array<char, PLUG_VERIFY_BUFFER_SIZE>;

inline VS_FIXEDFILEINFO Expect(std::uint16_t a, std::uint16_t b,
                               std::uint16_t c, std::uint16_t d) {
  VS_FIXEDFILEINFO info{};
  info.dwSignature = 0xFEEF04BD;
  info.dwFileVersionMS = static_cast<std::uint32_t>(a) << 16 | b;
  info.dwFileVersionLS = static_cast<std::uint32_t>(c) << 16 | d;
  return info;
}

inline Buffer Filled(const char *text) {
  Buffer b{};
  std::snprintf(b.data(), b.size(), "%s", text);
  return b;
}

// A plug-in naming a module file, and the four buffers a host passes.
struct Check {
  explicit Check(std::string path) : plugin(nullptr) {
    plugin.name = std::move(path);
  }
  std::uint16_t Run(std::uint32_t cur_os, VS_FIXEDFILEINFO *info) {
    return plugin.CheckDLL(cur_os, info, company.data(), intern.data(),
                           ver.data(), descript.data());
  }
  ScriptedPlugin plugin;
  Buffer company = Filled("Ventrik");
  Buffer intern = Filled("-");
  Buffer ver = Filled("-");
  Buffer descript = Filled("-");
};

// In a directory of the test's own, removed when the program ends.
inline std::string WriteModule(const std::string &name, const Bytes &file) {
  static const ScratchDirectory scratch;
  const std::string path = scratch / name;
  test_modules::WriteFile(path, file);
  return path;
}

using Wrap = Bytes (*)(const Bytes &);
inline Bytes InElf(const Bytes &r) { return test_modules::WrapInElf(r).bytes; }
inline Bytes InPe(const Bytes &r) { return test_modules::WrapInPe(r).bytes; }

// The tree our own modules carry, at version 1.0.0.7.
inline version_resource::Block StandardTree() {
  return version_resource::MakeTree(test_modules::StandardInfo(1, 0, 0, 7));
}

inline Bytes Wide(const version_resource::Block &root) {
  return version_resource::WriteWide(root);
}

} // namespace module_check_test
