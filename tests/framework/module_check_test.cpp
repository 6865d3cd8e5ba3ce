// The version check of a named module, on module files made by the tests
// and on our own modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/framework/test_plugins.h"
#include "tests/support/module_file_builder.h"
#include "tests/support/scratch_directory.h"

namespace {

using test_modules::Bytes;
using Buffer = std::array<char, PLUG_VERIFY_BUFFER_SIZE>;

VS_FIXEDFILEINFO Expect(std::uint16_t a, std::uint16_t b, std::uint16_t c,
                        std::uint16_t d) {
  VS_FIXEDFILEINFO info{};
  info.dwSignature = 0xFEEF04BD;
  info.dwFileVersionMS = static_cast<std::uint32_t>(a) << 16 | b;
  info.dwFileVersionLS = static_cast<std::uint32_t>(c) << 16 | d;
  return info;
}

Buffer Filled(const char *text) {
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
std::string WriteModule(const std::string &name, const Bytes &file) {
  static const ScratchDirectory scratch;
  const std::string path = scratch / name;
  test_modules::WriteFile(path, file);
  return path;
}

using Wrap = Bytes (*)(const Bytes &);
Bytes InElf(const Bytes &r) { return test_modules::WrapInElf(r).bytes; }
Bytes InPe(const Bytes &r) { return test_modules::WrapInPe(r).bytes; }

struct Verdict {
  const char *what;
  std::array<std::uint16_t, 4> expected; // what the host passes in info
  std::array<std::uint16_t, 4> module;   // what the module says
  const char *company;                   // what the host expects
  std::uint16_t result;
};

const Verdict kVerdicts[] = {
    {"older build", {1, 0, 0, 5}, {1, 0, 0, 7}, "Ventrik", 2},
    {"older minor", {1, 0, 0, 5}, {1, 1, 0, 0}, "Ventrik", 3},
    {"newer major", {2, 0, 0, 0}, {1, 9, 0, 0}, "Ventrik", 4},
    {"equal", {1, 2, 3, 4}, {1, 2, 3, 4}, "Ventrik", 0},
    {"newer minor, older build", {1, 5, 0, 0}, {1, 2, 0, 7}, "Ventrik", 2},
    {"newer minor, newer build", {1, 5, 0, 9}, {1, 2, 0, 7}, "Ventrik", 0},
    {"major 32768 reads as negative",
     {32768, 0, 0, 0},
     {1, 0, 0, 0},
     "Ventrik",
     0},
    {"major 32767 is newer", {32767, 0, 0, 0}, {1, 0, 0, 0}, "Ventrik", 4},
    {"company in other case", {1, 0, 0, 7}, {1, 0, 0, 7}, "vENTRIK", 0},
    {"other company", {9, 0, 0, 0}, {1, 0, 0, 7}, "Ventrik Ltd", 7},
    {"no company expected", {1, 0, 0, 7}, {1, 0, 0, 7}, "", 7},
};

class VerdictTest : public ::testing::TestWithParam<Wrap> {};

TEST_P(VerdictTest, VerdictsAndTheStringsCopied) {
  for (const Verdict &v : kVerdicts) {
    const auto &m = v.module;
    const Bytes resource = test_modules::StandardResource(
        test_modules::StandardInfo(m[0], m[1], m[2], m[3]));
    Check check(WriteModule("verdict", GetParam()(resource)));
    check.company = Filled(v.company);
    VS_FIXEDFILEINFO info =
        Expect(v.expected[0], v.expected[1], v.expected[2], v.expected[3]);
    EXPECT_EQ(check.Run(1, &info), v.result) << v.what;
    // Every verdict copies the module's own strings, a mismatch included.
    EXPECT_STREQ(check.company.data(), "Ventrik") << v.what;
    EXPECT_STREQ(check.intern.data(), "Tester") << v.what;
    EXPECT_STREQ(check.descript.data(), "Test module") << v.what;
    EXPECT_EQ(std::string(check.ver.data()),
              std::to_string(m[0]) + "." + std::to_string(m[1]) + "." +
                  std::to_string(m[2]) + "." + std::to_string(m[3]))
        << v.what;
  }
}

TEST_P(VerdictTest, WithoutExpectedVersionTheAnswerIsOneAndStringsAreCopied) {
  Check check(WriteModule(
      "null_info", GetParam()(test_modules::StandardResource(
                       test_modules::StandardInfo(1, 0, 0, 7, "Acme")))));
  EXPECT_EQ(check.Run(1, nullptr), 1);
  EXPECT_STREQ(check.company.data(), "Acme");
  EXPECT_STREQ(check.ver.data(), "1.0.0.7");
  EXPECT_STREQ(check.intern.data(), "Tester");
}

TEST_P(VerdictTest, OtherSystemsAreRefusedBeforeAnythingIsRead) {
  Check check(
      WriteModule("cur_os", GetParam()(test_modules::StandardResource(
                                test_modules::StandardInfo(1, 0, 0, 0)))));
  VS_FIXEDFILEINFO info = Expect(1, 0, 0, 0);
  for (const std::uint32_t cur_os : {0u, 2u, 0x00010001u, 0xFFFFFFFFu}) {
    EXPECT_EQ(check.Run(cur_os, &info), 5) << cur_os;
  }
  EXPECT_STREQ(check.intern.data(), "-");
}

INSTANTIATE_TEST_SUITE_P(Containers, VerdictTest,
                         ::testing::Values(InElf, InPe), [](const auto &info) {
                           return info.param == InElf ? "Elf" : "Pe";
                         });

// ---- Resources that are missing, empty or damaged ------------------------

version_resource::Block StandardTree() {
  return version_resource::MakeTree(test_modules::StandardInfo(1, 0, 0, 7));
}

Bytes Wide(const version_resource::Block &root) {
  return version_resource::WriteWide(root);
}

TEST(ModuleCheckTest, NoResourceLeavesTheBuffersAlone) {
  const Bytes good = InPe(Wide(StandardTree()));
  struct Case {
    const char *what;
    std::string path;
  };
  const Case cases[] = {
      {"unnamed", ""},
      {"missing file", "/no/such/module.dll"},
      {"not a module", WriteModule("text", {'t', 'e', 'x', 't'})},
      {"truncated",
       WriteModule("truncated", Bytes(good.begin(), good.begin() + 0x220))},
      {"ELF without the section",
       WriteModule("other_section",
                   test_modules::WrapInElf(Wide(StandardTree()),
                                           {.section_name = ".comment"})
                       .bytes)},
      {"root length 0",
       [&] {
         auto tree = StandardTree();
         tree.length = 0;
         return WriteModule("root_zero", InElf(Wide(tree)));
       }()},
      {"no fixed record",
       [&] {
         auto tree = StandardTree();
         tree.bytes_value.clear();
         return WriteModule("no_fixed", InElf(Wide(tree)));
       }()},
      {"fixed record without its signature",
       [&] {
         auto tree = StandardTree();
         tree.bytes_value[0] = 0;
         return WriteModule("bad_signature", InElf(Wide(tree)));
       }()},
      {"Translation shorter than one pair",
       [&] {
         auto tree = StandardTree();
         tree.children[1].children[0].bytes_value = {0x09, 0x04, 0xE4};
         return WriteModule("short_translation", InElf(Wide(tree)));
       }()},
  };
  for (const Case &c : cases) {
    Check check(c.path);
    VS_FIXEDFILEINFO info = Expect(1, 0, 0, 7);
    EXPECT_EQ(check.Run(1, &info), 1) << c.what;
    EXPECT_EQ(check.Run(1, nullptr), 1) << c.what;
    EXPECT_STREQ(check.company.data(), "Ventrik") << c.what;
    EXPECT_STREQ(check.intern.data(), "-") << c.what;
    EXPECT_STREQ(check.ver.data(), "-") << c.what;
    EXPECT_STREQ(check.descript.data(), "-") << c.what;
  }
}

TEST(ModuleCheckTest, EmptyOrMissingTranslationAnswersZeroAndCopiesNothing) {
  auto empty = StandardTree();
  empty.children[1].children[0].bytes_value.clear();
  auto missing = StandardTree();
  missing.children.pop_back();
  for (const auto &tree : {empty, missing}) {
    Check check(WriteModule("no_translation", InPe(Wide(tree))));
    check.company = Filled("Someone else");
    VS_FIXEDFILEINFO info = Expect(9, 0, 0, 0);
    EXPECT_EQ(check.Run(1, &info), 0);
    EXPECT_EQ(check.Run(1, nullptr), 0);
    EXPECT_STREQ(check.company.data(), "Someone else");
    EXPECT_STREQ(check.intern.data(), "-");
  }
}

TEST(ModuleCheckTest, ALongerTranslationUsesItsFirstPair) {
  auto tree = StandardTree();
  // Odd length past the first pair; a second pair naming no table.
  tree.children[1].children[0].bytes_value = {0x09, 0x04, 0xE4, 0x04, 0x07};
  Check check(WriteModule("odd_translation", InElf(Wide(tree))));
  VS_FIXEDFILEINFO info = Expect(1, 0, 0, 7);
  EXPECT_EQ(check.Run(1, &info), 0);
  EXPECT_STREQ(check.intern.data(), "Tester");
}

TEST(ModuleCheckTest, MissingStringsReadAsEmpty) {
  version_resource::VersionInfo bare = test_modules::StandardInfo(1, 0, 0, 7);
  bare.strings = {{"FileDescription", "Only this"}};
  Check check(WriteModule("bare", InElf(test_modules::StandardResource(bare))));
  VS_FIXEDFILEINFO info = Expect(1, 0, 0, 7);
  check.company = Filled("");
  EXPECT_EQ(check.Run(1, &info), 0); // "" matches the missing company
  EXPECT_STREQ(check.descript.data(), "Only this");
  EXPECT_STREQ(check.intern.data(), "");
  EXPECT_STREQ(check.ver.data(), "");
  check.company = Filled("Ventrik");
  EXPECT_EQ(check.Run(1, &info), 7);
  EXPECT_STREQ(check.company.data(), "");
}

TEST(ModuleCheckTest, LongValuesAreCutToTheBuffer) {
  version_resource::VersionInfo info_long =
      test_modules::StandardInfo(1, 0, 0, 7, std::string(300, 'C'));
  info_long.strings.push_back({"InternalName", std::string(1000, 'I')});
  info_long.strings.erase(info_long.strings.begin() + 3); // the short one
  Check check(
      WriteModule("long", InPe(test_modules::StandardResource(info_long))));
  // Past the host's 256 bytes: a guard the copy must not reach.
  std::array<char, PLUG_VERIFY_BUFFER_SIZE + 64> company{}, intern{};
  company.fill('#');
  intern.fill('#');
  std::memcpy(company.data(), std::string(300, 'c').c_str(), 301);
  VS_FIXEDFILEINFO info = Expect(1, 0, 0, 7);
  // Compared whole, before the cut: 300 c's match 300 C's.
  EXPECT_EQ(check.plugin.CheckDLL(1, &info, company.data(), intern.data(),
                                  check.ver.data(), check.descript.data()),
            0);
  EXPECT_EQ(std::string(company.data()), std::string(255, 'C'));
  EXPECT_EQ(std::string(intern.data()), std::string(255, 'I'));
  for (std::size_t i = PLUG_VERIFY_BUFFER_SIZE; i < intern.size(); ++i) {
    ASSERT_EQ(intern[i], '#') << i;
  }
}

TEST(ModuleCheckTest, MissingBuffersAreSkipped) {
  Check check(WriteModule("null_buffers",
                          InElf(test_modules::StandardResource(
                              test_modules::StandardInfo(1, 0, 0, 7)))));
  VS_FIXEDFILEINFO info = Expect(1, 0, 0, 7);
  // No company buffer: nothing to compare with, so the company differs.
  EXPECT_EQ(check.plugin.CheckDLL(1, &info, nullptr, nullptr, nullptr, nullptr),
            7);
  EXPECT_EQ(check.plugin.CheckDLL(1, nullptr, nullptr, check.intern.data(),
                                  nullptr, nullptr),
            1);
  EXPECT_STREQ(check.intern.data(), "Tester");
}

TEST(ModuleCheckTest, OurOwnModulesPassTheirOwnCheck) {
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(VENTRIK_VERSION, "%u.%u.%u", &major, &minor, &patch),
            3);
  for (const char *file : {"Ventrik.so", "Ventrik-handle.so"}) {
    Check check(std::string(VENTRIK_BUILD_DIR) + "/" + file);
    check.company = Filled("VENTRIK");
    VS_FIXEDFILEINFO info = Expect(static_cast<std::uint16_t>(major),
                                   static_cast<std::uint16_t>(minor),
                                   static_cast<std::uint16_t>(patch), 0);
    EXPECT_EQ(check.Run(1, &info), 0) << file;
    EXPECT_STREQ(check.company.data(), "Ventrik");
    EXPECT_STREQ(check.descript.data(), "Scripting DLL");
    EXPECT_STREQ(check.intern.data(), "Ventrik");
    EXPECT_EQ(std::string(check.ver.data()), VENTRIK_VERSION ".0");
    // A host that expects the next major version is told so.
    info.dwFileVersionMS += 0x10000;
    EXPECT_EQ(check.Run(1, &info), 4);
    EXPECT_EQ(check.plugin.DLLSize(),
              std::filesystem::file_size(std::string(VENTRIK_BUILD_DIR) + "/" +
                                         file));
  }
}

} // namespace
