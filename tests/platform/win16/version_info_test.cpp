// GetFileVersionInfoSize, GetFileVersionInfo and VerQueryValue on files:
// modules made here, our own built modules, and files that are no modules.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win16/win16.h"
#include "tests/support/module_file_builder.h"
#include "tests/support/scratch_directory.h"

namespace {

// In a directory of the test's own, removed when the program ends.
std::string TempPath(const std::string &name) {
  // The static is made on the first call and shared by later ones, so tests here must pick file
  // names that do not collide.
  static const ScratchDirectory scratch;
  return scratch / name;
}

// The whole resource of `path` as the platform functions give it; empty
// when there is none.
std::vector<std::uint8_t> ReadInfo(const std::string &path) {
  // Starts nonzero so that the check below shows the size call writes 0 to it, even for a file
  // without a resource.
  std::uint32_t handle = 7;
  const std::uint32_t size =
      win16::GetFileVersionInfoSize(path.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  // Returning here also keeps size - 1 further down from wrapping round to a huge length.
  if (size == 0) {
    return {};
  }
  std::vector<std::uint8_t> info(size);
  EXPECT_NE(win16::GetFileVersionInfo(path.c_str(), handle, size, info.data()),
            0);
  // One byte short is refused, and nothing is written.
  std::vector<std::uint8_t> short_buffer(size - 1, 0xAB);
  EXPECT_EQ(win16::GetFileVersionInfo(path.c_str(), handle, size - 1,
                                      short_buffer.data()),
            0);
  EXPECT_EQ(short_buffer, std::vector<std::uint8_t>(size - 1, 0xAB));
  return info;
}

std::string Text(const std::vector<std::uint8_t> &info, const char *path) {
  void *value = nullptr;
  std::uint32_t length = 0;
  if (!win16::VerQueryValue(info.data(), path, &value, &length)) {
    return "<none>";
  }
  return static_cast<const char *>(value);
}

TEST(VersionInfoTest, ModulesOfBothKindsReadBack) {
  const auto resource =
      test_modules::StandardResource(test_modules::StandardInfo(3, 1, 0, 9));
  const std::string elf = TempPath("module.so");
  const std::string pe = TempPath("module.dll");
  // The same resource goes into both containers, so the loop can expect identical answers from
  // each.
  test_modules::WriteFile(elf, test_modules::WrapInElf(resource).bytes);
  test_modules::WriteFile(pe, test_modules::WrapInPe(resource).bytes);
  for (const std::string &path : {elf, pe}) {
    const auto info = ReadInfo(path);
    ASSERT_FALSE(info.empty()) << path;
    void *fixed = nullptr;
    std::uint32_t length = 0;
    ASSERT_NE(win16::VerQueryValue(info.data(), "\\", &fixed, &length), 0);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO record;
    // Copied out rather than read through a cast, because the block is a plain byte buffer and the
    // record's alignment in it is not to be relied on.
    std::memcpy(&record, fixed, sizeof record);
    EXPECT_EQ(record.dwSignature, 0xFEEF04BDu);
    // Each field packs two parts, the earlier one in the high word: 3 and 1 give 0x00030001, 0 and
    // 9 give 0x00000009.
    EXPECT_EQ(record.dwFileVersionMS, 0x00030001u);
    EXPECT_EQ(record.dwFileVersionLS, 0x00000009u);
    // The table name is the language 0x0409 and the code page 0x04e4 written as four hex digits
    // each.
    EXPECT_EQ(Text(info, "\\StringFileInfo\\040904e4\\FileVersion"), "3.1.0.9");
  }
}

TEST(VersionInfoTest, OurModulesCarryTheirVersionResource) {
  for (const char *file : {"Ventrik.so", "Ventrik-handle.so"}) {
    const auto info = ReadInfo(std::string(VENTRIK_BUILD_DIR) + "/" + file);
    ASSERT_FALSE(info.empty()) << file;
    const std::string table = "\\StringFileInfo\\040904e4\\";
    auto text = [&](const std::string &name) {
      return Text(info, (table + name).c_str());
    };
    EXPECT_EQ(text("FileDescription"), "Scripting DLL");
    EXPECT_EQ(text("InternalName"), "Ventrik");
    EXPECT_EQ(text("CompanyName"), "Ventrik");
    // The two modules must differ here, each naming its own file, so they cannot share one
    // identical resource.
    EXPECT_EQ(text("OriginalFilename"), file);
    EXPECT_EQ(text("FileVersion"), VENTRIK_VERSION ".0");
    void *value = nullptr;
    std::uint32_t length = 0;
    ASSERT_NE(win16::VerQueryValue(info.data(), "\\VarFileInfo\\Translation",
                                   &value, &length),
              0);
    EXPECT_EQ(length, 4u);
    ASSERT_NE(win16::VerQueryValue(info.data(), "\\", &value, &length), 0);
    VS_FIXEDFILEINFO record;
    std::memcpy(&record, value, sizeof record);
    EXPECT_EQ(record.dwSignature, 0xFEEF04BDu);
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(VENTRIK_VERSION, "%u.%u.%u", &major, &minor, &patch),
              3);
    // The shift binds tighter than the `|`. For 1.2.3 this is 0x00010002, and the next field is
    // 0x00030000, its low word being the fourth part, 0.
    EXPECT_EQ(record.dwFileVersionMS, major << 16 | minor);
    EXPECT_EQ(record.dwFileVersionLS, patch << 16);
  }
}

TEST(VersionInfoTest, FilesThatAreNoModulesHaveNone) {
  const std::string text = TempPath("text.txt");
  test_modules::WriteFile(text, {'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string empty = TempPath("empty");
  test_modules::WriteFile(empty, {});
  const std::string fifo = TempPath("fifo");
  // Nobody writes to this pipe, so a function that opened it and waited for a writer would hang
  // the test. /dev/zero in the list below is the like case for reading, since it has no end.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string &path :
       {text, empty, fifo, std::string(), std::string("/no/such/module.so"),
        ::testing::TempDir(), std::string("/dev/zero"),
        std::string(VENTRIK_BUILD_DIR) + "/libTARSELW.so"}) {
    std::uint32_t handle = 1;
    EXPECT_EQ(win16::GetFileVersionInfoSize(path.c_str(), &handle), 0u) << path;
    std::uint8_t buffer[64];
    // Called whatever the size call said: it has to refuse such a file by itself.
    EXPECT_EQ(win16::GetFileVersionInfo(path.c_str(), 0, sizeof buffer, buffer),
              0)
        << path;
  }
  ::unlink(fifo.c_str());
  EXPECT_EQ(win16::GetFileVersionInfoSize(nullptr, nullptr), 0u);
}

TEST(VersionInfoTest, QueriesWithMissingArgumentsFailQuietly) {
  // Points at itself only to be non-null, as `length` starts at 9, so that the checks show a
  // failed query clears both outputs.
  void *value = &value;
  std::uint32_t length = 9;
  EXPECT_EQ(win16::VerQueryValue(nullptr, "\\", &value, &length), 0);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(length, 0u);
  std::uint8_t block[8] = {};
  EXPECT_EQ(win16::VerQueryValue(block, nullptr, &value, &length), 0);
  EXPECT_EQ(win16::VerQueryValue(block, "\\", nullptr, nullptr), 0);
}

} // namespace
