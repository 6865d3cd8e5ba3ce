// The version check of a named module: its verdicts on module files made
// by the tests, and our own modules against their own check.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "tests/framework/module_check_fixture.h"

namespace module_check_test {
namespace {

// Checks the verdicts of CheckDLL by writing a module with a known version and company and passing
// it the version and company a host expects. The table rows run through VerdictTest once in an ELF
// file and once in a PE file. The company buffer works both ways: it carries the expected name in
// and the module's name out, so it has to be filled again before a check with another name. The
// last test applies the same check to the built modules.
struct Verdict {
  const char *what;
  std::array<std::uint16_t, 4> expected; // what the host passes in info
  std::array<std::uint16_t, 4> module;   // what the module says
  const char *company;                   // what the host expects
  // 0 accepts; 2, 3 and 4 report a difference in the fourth, second and first number, and 7 a
  // different company.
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

// The parameter is the function that wraps a resource in a container.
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
  // Check still expects "Ventrik" while the module says "Acme"; without a version to compare, that
  // difference isn't reported.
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
  // 0x00010001 has 1 in its lower half, so it would pass if just 16 bits were compared.
  for (const std::uint32_t cur_os : {0u, 2u, 0x00010001u, 0xFFFFFFFFu}) {
    EXPECT_EQ(check.Run(cur_os, &info), 5) << cur_os;
  }
  EXPECT_STREQ(check.intern.data(), "-");
}

INSTANTIATE_TEST_SUITE_P(Containers, VerdictTest,
                         ::testing::Values(InElf, InPe), [](const auto &info) {
                           return info.param == InElf ? "Elf" : "Pe";
                         });

TEST(ModuleCheckTest, OurOwnModulesPassTheirOwnCheck) {
  unsigned major = 0, minor = 0, patch = 0;
  // All three numbers must be read, or the expected version below would be built from zeros.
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
    // The major is the upper half of dwFileVersionMS, so adding 0x10000 raises it by one. The
    // company still matches, as the first run left "Ventrik" in the buffer.
    EXPECT_EQ(check.Run(1, &info), 4);
    EXPECT_EQ(check.plugin.DLLSize(),
              std::filesystem::file_size(std::string(VENTRIK_BUILD_DIR) + "/" +
                                         file));
  }
}

} // namespace
} // namespace module_check_test
