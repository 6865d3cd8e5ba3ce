// The version check of a named module on resources that are missing,
// empty or damaged, with values too long, or with buffers left out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/framework/module_check_fixture.h"

namespace module_check_test {
namespace {

// Feeds CheckDLL module files whose version resource is absent, damaged, incomplete or oversized,
// and checks both the verdict and what happens to the caller's buffers. Most tests start from
// StandardTree or StandardInfo, change one part, write the result with WriteModule and run a Check
// on that path. The placeholder texts in Check's buffers reveal whether anything was copied.
// Verdict 1 stands for a resource that can't be used, and also for a call without an expected
// version.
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
         // Each damaged tree is a fresh copy, altered before it is serialized, so one case can't
         // affect the next.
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
         // The signature 0xFEEF04BD is stored low byte first, so this turns it into 0xFEEF0400.
         tree.bytes_value[0] = 0;
         return WriteModule("bad_signature", InElf(Wide(tree)));
       }()},
      {"Translation shorter than one pair",
       [&] {
         auto tree = StandardTree();
         // A pair takes four bytes, two for the language and two for the code page; three bytes
         // can't hold one.
         tree.children[1].children[0].bytes_value = {0x09, 0x04, 0xE4};
         return WriteModule("short_translation", InElf(Wide(tree)));
       }()},
  };
  for (const Case &c : cases) {
    Check check(c.path);
    // The same version as the undamaged module, so if the resource were accepted the answer would
    // be 0 and not 1.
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
  // The root's last child is the one that holds Translation.
  missing.children.pop_back();
  for (const auto &tree : {empty, missing}) {
    Check check(WriteModule("no_translation", InPe(Wide(tree))));
    check.company = Filled("Someone else");
    // Both this version and the company above differ from the module's. The answer 0 therefore
    // shows that neither was compared.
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
  // The first four bytes read as 0x0409 and 0x04E4, the pair that names the string table; the
  // fifth byte is left over.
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
  // The same file now answers 7, because "Ventrik" differs from the missing company, and the copy
  // still replaces it with an empty string.
  check.company = Filled("Ventrik");
  EXPECT_EQ(check.Run(1, &info), 7);
  EXPECT_STREQ(check.company.data(), "");
}

TEST(ModuleCheckTest, LongValuesAreCutToTheBuffer) {
  version_resource::VersionInfo info_long =
      test_modules::StandardInfo(1, 0, 0, 7, std::string(300, 'C'));
  info_long.strings.push_back({"InternalName", std::string(1000, 'I')});
  // The index relies on the order in which StandardInfo lists its strings; a change there would
  // remove the wrong one.
  info_long.strings.erase(info_long.strings.begin() + 3); // the short one
  Check check(
      WriteModule("long", InPe(test_modules::StandardResource(info_long))));
  // Past the host's 256 bytes: a guard the copy must not reach.
  std::array<char, PLUG_VERIFY_BUFFER_SIZE + 64> company{}, intern{};
  company.fill('#');
  intern.fill('#');
  // Copies 301 bytes, the terminator included, so the expected name itself runs past the first 256
  // bytes.
  std::memcpy(company.data(), std::string(300, 'c').c_str(), 301);
  VS_FIXEDFILEINFO info = Expect(1, 0, 0, 7);
  // Compared whole, before the cut: 300 c's match 300 C's.
  EXPECT_EQ(check.plugin.CheckDLL(1, &info, company.data(), intern.data(),
                                  check.ver.data(), check.descript.data()),
            0);
  // 255 characters and the terminator fill the 256 bytes.
  EXPECT_EQ(std::string(company.data()), std::string(255, 'C'));
  EXPECT_EQ(std::string(intern.data()), std::string(255, 'I'));
  // Only intern's guard is checked, since the 300 c's already overwrote part of the one behind
  // company.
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
  // A null buffer doesn't stop the others from being filled: intern still receives its string.
  EXPECT_EQ(check.plugin.CheckDLL(1, nullptr, nullptr, check.intern.data(),
                                  nullptr, nullptr),
            1);
  EXPECT_STREQ(check.intern.data(), "Tester");
}

} // namespace
} // namespace module_check_test
