// The first line of a file read as text.
#include "callcounter/first_text_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/test_file_system.h"

namespace {

using files::Step;

struct LineCase {
  const char *what;
  std::string file;
  std::string line;
};

const LineCase kLines[] = {
    {"empty file", "", ""},
    {"no line feed", "41,\"Caller A\"", "41,\"Caller A\""},
    {"further lines", "1,\"a\"\n2,\"b\"\n", "1,\"a\""},
    {"empty first line", "\n5,\"x\"", ""},
    {"carriage return and line feed", "7,\"b\"\r\nrest", "7,\"b\""},
    {"carriage returns anywhere", "\r1\r,\r\"a\"\r\r", "1,\"a\""},
    {"Ctrl-Z ends the file", "3,\"c\"\x1A\n9,\"z\"", "3,\"c\""},
    {"Ctrl-Z first",
     "\x1A"
     "3",
     ""},
    {"a NUL is kept", std::string("a\0b\nc", 5), std::string("a\0b", 3)},
};

TEST(FirstTextLineTest, TextModeReading) {
  for (const std::size_t chunk : {0u, 1u, 2u}) {
    for (const auto &c : kLines) {
      files::TestFileSystem disk;
      disk.SetReadChunk(chunk);
      disk.Put("f", c.file);
      const FirstTextLine line = ReadFirstTextLine(disk, "f");
      EXPECT_EQ(line.outcome, FirstTextLine::Outcome::kRead) << c.what;
      EXPECT_EQ(line.text, c.line) << c.what << ", reads of " << chunk;
      EXPECT_EQ(disk.OpenFiles(), 0u);
    }
  }
}

TEST(FirstTextLineTest, AFileThatDoesNotOpenIsToldFromOneThatDoesNotRead) {
  using Outcome = FirstTextLine::Outcome;
  files::TestFileSystem disk;
  EXPECT_EQ(ReadFirstTextLine(disk, "missing").outcome, Outcome::kNotOpened);

  disk.Put("f", "12,\"x\"");
  disk.SetReadChunk(2);
  disk.FailAt(Step::kRead);
  FirstTextLine line = ReadFirstTextLine(disk, "f");
  EXPECT_EQ(line.outcome, Outcome::kReadFailed);
  EXPECT_EQ(line.text, "") << "nothing of a half-read line";
  disk.FailAt(Step::kOpenForReading);
  EXPECT_EQ(ReadFirstTextLine(disk, "f").outcome, Outcome::kNotOpened);
  EXPECT_EQ(disk.OpenFiles(), 0u);
}

TEST(FirstTextLineTest, ALongLineIsReadWholeAndOnlyOnce) {
  std::string big(5'000'000, 'n');
  files::TestFileSystem disk;
  disk.Put("f", big + "\r\n" + std::string(5'000'000, 'x'));
  EXPECT_EQ(ReadFirstTextLine(disk, "f").text, big);
  // Reading stops at the line feed: the second line is never read.
  const auto reads =
      std::count(disk.Steps().begin(), disk.Steps().end(), Step::kRead);
  EXPECT_LE(static_cast<std::size_t>(reads), big.size() / 4096 + 2);
}

} // namespace
