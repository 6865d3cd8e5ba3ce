// Our own version-resource reader against the platform's GetFileVersionInfo,
// in one process, on every DLL of the system directory: both must take the
// same resource of a file, so the Linux build and the Windows build of one
// program never read one file differently.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "version_resource/module_version_block.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 16-bit (NE) module: 32-bit Wine's system directory holds a few, whose
// resources the platform reads and our reader, of PE and ELF files, does
// not claim to.
bool IsSixteenBitModule(const std::vector<std::uint8_t> &file) {
  if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') {
    return false;
  }
  const std::size_t header = file[0x3C] | (file[0x3D] << 8) |
                             (file[0x3E] << 16) |
                             (static_cast<std::size_t>(file[0x3F]) << 24);
  return header < file.size() - 1 && file[header] == 'N' &&
         file[header + 1] == 'E';
}

// The tree the platform hands back, as the module holds it; empty when it
// finds none.
std::vector<std::uint8_t> PlatformTree(const fs::path &path) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size < 2) {
    return {};
  }
  std::vector<std::uint8_t> info(size);
  if (!::GetFileVersionInfoW(path.c_str(), 0, size, info.data())) {
    return {};
  }
  const std::size_t length =
      std::min<std::size_t>(info[0] | (info[1] << 8), size);
  info.resize(length);
  return info;
}

TEST(PlatformAgreementTest, OurReaderTakesTheTablesThePlatformTakes) {
  wchar_t system[MAX_PATH];
  const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
  ASSERT_GT(n, 0u);
  ASSERT_LT(n, static_cast<UINT>(MAX_PATH));
  int compared = 0;
  std::vector<std::string> disagree;
  for (const auto &entry : fs::directory_iterator(fs::path(system))) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dll") {
      continue;
    }
    const std::vector<std::uint8_t> platform = PlatformTree(entry.path());
    if (platform.empty()) {
      continue; // nothing to agree on: the platform has no resource here
    }
    const std::vector<std::uint8_t> file = ReadFile(entry.path());
    if (IsSixteenBitModule(file)) {
      continue;
    }
    const auto ours = version_resource::module_file::FindVersionResource(file);
    ++compared;
    if (!ours || ours->size() < platform.size() ||
        !std::equal(platform.begin(), platform.end(), ours->begin())) {
      disagree.push_back(entry.path().filename().string());
    }
  }
  // Wine's system directory holds hundreds of DLLs with version resources,
  // some in several languages.
  EXPECT_GT(compared, 100);
  EXPECT_THAT(disagree, ::testing::IsEmpty());
}

} // namespace
