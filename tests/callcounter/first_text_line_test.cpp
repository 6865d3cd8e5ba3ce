// The first line of a file read as text.
#include "callcounter/first_text_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/test_file_system.h"

namespace {

using files::Step;
using Outcome = FirstTextLine::Outcome;

// The first line of the test file system's file "f".
FirstTextLine ReadF(files::TestFileSystem &disk,
                    std::size_t limit = kFirstLineLimit) {
  files::Place place;
  files::OpenFile file;
  // Find fills in the place that Open needs, so the order is fixed, and Open is not tried when
  // Find fails.
  if (disk.Find("f", place) != files::Error::kNone ||
      disk.Open(place, "f", file) != files::Error::kNone) {
    // ADD_FAILURE is used because the fatal assertions of GoogleTest return without a value and do
    // not compile in a function that returns one.
    ADD_FAILURE() << "f does not open";
    return {};
  }
  FirstTextLine line = ReadFirstTextLine(disk, file, limit);
  // Closing is left to this helper and happens whatever the outcome of the read; the tests that
  // expect no open files count on it.
  disk.Close(file.file);
  disk.Close(place.directory);
  return line;
}

// The contents are std::string, not char pointers, because one case holds a NUL that would end a C
// string early.
struct LineCase {
  const char *what;
  std::string file;
  std::string line;
};

// In "Ctrl-Z first" the literal is split after \x1A, since a hex escape would otherwise take the
// following 3 as another digit.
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
  // A chunk of 0 leaves reads uncapped. Reads of one or two bytes make line ends, carriage returns
  // and Ctrl-Z fall at the edges of reads, which must not change the result.
  for (const std::size_t chunk : {0u, 1u, 2u}) {
    for (const auto &c : kLines) {
      files::TestFileSystem disk;
      disk.SetReadChunk(chunk);
      disk.Put("f", c.file);
      const FirstTextLine line = ReadF(disk);
      EXPECT_EQ(line.outcome, Outcome::kRead) << c.what;
      EXPECT_EQ(line.text, c.line) << c.what << ", reads of " << chunk;
      EXPECT_EQ(disk.OpenFiles(), 0u);
    }
  }
}

TEST(FirstTextLineTest, AFailedReadGivesNoText) {
  files::TestFileSystem disk;
  disk.Put("f", "12,\"x\"");
  disk.SetReadChunk(2);
  disk.FailAt(Step::kRead, 1);
  // The first read is the one that fails here; a later one below.
  FirstTextLine line = ReadF(disk);
  // An empty file also gives an empty text, but with kRead, so the outcome has to be checked to
  // tell the two apart.
  EXPECT_EQ(line.outcome, Outcome::kReadFailed);
  EXPECT_EQ(line.error, files::Error::kFailed);
  EXPECT_EQ(line.text, "");
  // The single failure asked for is used up by now, so the same disk reads the whole line.
  disk.SetReadChunk(0);
  EXPECT_EQ(ReadF(disk).text, "12,\"x\"");
}

// A line is read up to the limit and no further: a longer one is damage,
// and what was read of it is given (carriage returns count as read).
TEST(FirstTextLineTest, ALineLongerThanTheLimitIsReadOnlyToIt) {
  struct Case {
    const char *what;
    std::string file;
    Outcome outcome;
    std::string line;
  };
  // With a limit of 8 the ninth byte decides: a line feed or the end of the file gives kRead,
  // anything else kTooLong. In the last case "a" and seven carriage returns use up the eight, so
  // "b" is too much and only "a" is given.
  const Case cases[] = {
      {"shorter", "abcde", Outcome::kRead, "abcde"},
      {"exactly the limit", "abcdefgh", Outcome::kRead, "abcdefgh"},
      {"the limit, then a line feed", "abcdefgh\nrest", Outcome::kRead,
       "abcdefgh"},
      {"one byte longer", "abcdefghi", Outcome::kTooLong, "abcdefgh"},
      {"far longer", std::string(100'000, 'n'), Outcome::kTooLong, "nnnnnnnn"},
      {"carriage returns within", "a\r\r\r\r\r\r\rbc", Outcome::kTooLong, "a"},
  };
  for (const std::size_t chunk : {0u, 3u}) {
    for (const auto &c : cases) {
      files::TestFileSystem disk;
      disk.SetReadChunk(chunk);
      disk.Put("f", c.file);
      const FirstTextLine line = ReadF(disk, 8);
      EXPECT_EQ(line.outcome, c.outcome) << c.what;
      EXPECT_EQ(line.text, c.line) << c.what;
      std::size_t read = 0;
      for (const Step step : disk.Steps()) {
        read += step == Step::kRead;
      }
      // Nine bytes are the limit and the one that decides: one uncapped read, or three reads of
      // three. For the file of 100,000 bytes this shows that the rest is left unread.
      EXPECT_LE(read, chunk == 0 ? 1u : 3u) << c.what << ": nine bytes at most";
    }
  }
}

} // namespace
