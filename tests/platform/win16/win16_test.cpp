// The 16-bit Windows functions over POSIX.
#include "platform/win16/win16.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/scratch_directory.h"

namespace {

TEST(Win16Test, OpenSeekCloseGivesTheFileSize) {
  const ScratchDirectory scratch;
  // The unnamed stream that fills this file is destroyed at the end of its statement, so all 1234
  // bytes are written out before OpenFile runs.
  const std::string path = scratch / "size.bin";
  { std::ofstream(path, std::ios::binary) << std::string(1234, 'z'); }
  win16::OFSTRUCT of{};
  const win16::HFILE file = win16::OpenFile(path.c_str(), &of, win16::OF_READ);
  ASSERT_GE(file, 0);
  // Seeking 0 bytes from the end returns the new position, which is the file's size.
  EXPECT_EQ(win16::_llseek(file, 0, win16::FILE_END), 1234);
  EXPECT_EQ(win16::_lclose(file), 0);
  EXPECT_EQ(win16::OpenFile("", &of, win16::OF_READ), win16::HFILE_ERROR);
  EXPECT_EQ(win16::OpenFile("/no/such/file", nullptr, win16::OF_READ),
            win16::HFILE_ERROR);
  std::remove(path.c_str());
}

#ifndef _WIN32
// A named pipe with no writer: opening does not wait for one, and it has
// no end to seek to.
TEST(Win16Test, ANamedPipeOpensWithoutWaiting) {
  const ScratchDirectory scratch;
  const std::string path = scratch / "pipe";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const win16::HFILE file =
      win16::OpenFile(path.c_str(), nullptr, win16::OF_READ);
  ASSERT_GE(file, 0);
  // The failed seek leaves the handle open, so it must still close without error.
  EXPECT_EQ(win16::_llseek(file, 0, win16::FILE_END), -1);
  EXPECT_EQ(win16::_lclose(file), 0);
  std::remove(path.c_str());
}
#endif

TEST(Win16Test, TextFunctions) {
  EXPECT_EQ(win16::lstrcmpi("Ventrik Ltd", "VENTRIK ltd"), 0);
  EXPECT_NE(win16::lstrcmpi("a", "b"), 0);
  // The spare 16 bytes let a small overrun show up in the checks below instead of damaging the
  // stack.
  char out[win16::kWsprintfLimit + 16];
  EXPECT_EQ(win16::wsprintf(out, "%04x%04x", 0x409u, 0x4e4u), 8);
  EXPECT_STREQ(out, "040904e4");
  // Never more than the platform's 1024 bytes, NUL included.
  const std::string big(2000, 'b');
  // The return value leaves out the NUL: 1023 of the 2000 characters are kept, and the NUL makes
  // 1024.
  EXPECT_EQ(win16::wsprintf(out, "%s", big.c_str()), 1023);
  EXPECT_EQ(std::string(out).size(), 1023u);
  char copy[8];
  // The return value is the destination itself, so the pointers are compared, not the texts.
  EXPECT_EQ(win16::lstrcpy(copy, "abc"), copy);
  EXPECT_STREQ(copy, "abc");
}

} // namespace
