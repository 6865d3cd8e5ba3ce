// The field splitter, through both of its forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "callcounter/marlek.h"

namespace {

struct SplitCase {
  const char *line;
  std::int16_t field;
  const char *text;
};

// The C form into a buffer of exactly the line's length plus one byte,
// filled with a marker so that anything the scan leaves unterminated shows.
std::string SplitC(const char *line, std::int16_t field) {
  const std::size_t size = std::strlen(line) + 1;
  auto temp = std::make_unique<char[]>(size);
  std::memset(temp.get(), '#', size);
  Marlek::cqparse(line, temp.get(), field);
  const void *nul = std::memchr(temp.get(), '\0', size);
  if (nul == nullptr) {
    return "<unterminated>";
  }
  return std::string(temp.get());
}

std::string SplitString(const char *line, std::int16_t field) {
  std::string temp = "previous";
  Marlek::cqparse(std::string_view(line), temp, field);
  return temp;
}

TEST(FieldSplitter, PicksTheField) {
  const SplitCase cases[] = {
      // The record file's own shape.
      {"5,\"Caller A\"", 1, "5"},
      {"5,\"Caller A\"", 2, "Caller A"},
      {"7,\"Caller, A\"", 2, "Caller, A"},
      {"12,Caller B", 2, "Caller B"},
      // A one-field line: every later field is that field.
      {"9", 1, "9"},
      {"9", 2, "9"},
      // Unquoted fields.
      {"a,b,c", 3, "c"},
      {"a,b,c", 4, "c"},
      {",b", 1, ""},
      {",b", 2, "b"},
      {"a,,c", 2, ""},
      {"a,,c", 3, "c"},
      {"a,b,", 3, "b"}, // the final comma's empty field stores nothing
      {"a,b,", 9, "b"},
      {"a b ,c", 1, "a b "}, // nothing is trimmed
      {",", 1, ""},
      {",", 2, ""},
      // Quoted fields.
      {"\"x,y\",z", 1, "x,y"},
      {"\"x,y\",z", 2, "z"},
      {"\"abc", 1, "abc"}, // unterminated: runs to the end
      {"\"abc", 2, "abc"},
      {"\"", 1, ""},
      {"\"\"", 1, ""},
      {"\"a\"\"b\",c", 1, "a"}, // a doubled quote is no escape
      {"\"a\"\"b\",c", 2, "b"},
      {"\"a\"\"b\",c", 3, "c"},
      {"\"a\",", 2, "a"},
      {"\"a\",,b", 2, ""},
      // Text after a closing quote is appended, and its comma not counted.
      {"\"ab\"cd,e", 1, "ab"},
      {"\"ab\"cd,e", 2, "e"},
      {"\"ab\"cd", 1, "ab"},
      {"\"ab\"cd", 2, "abcd"},
      // ... and when such a line ends with that comma, the text ends
      // after the appended part.
      {"\"ab\"cd,", 2, "abcd"},
      {"\"ab\"cd,", 1, "ab"},
      // ... also when a longer field came before it in the same line.
      {"abcdef,\"a\"b,", 9, "ab"},
      // A quote inside an unquoted field restarts it.
      {"a\"b", 1, "b"},
      {"xy\"b\",c", 1, "b"},
      {"xy\"b\",c", 2, "c"},
      // Field numbers that never match leave the last field scanned.
      {"a,b,c", 0, "c"},
      {"a,b,c", -1, "c"},
      {"a,b,c", INT16_MIN, "c"},
      {"a,b,c", INT16_MAX, "c"},
      {"\"ab\"cd,", 0, "abcd"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "line '" << c.line << "' field " << c.field);
    EXPECT_EQ(SplitC(c.line, c.field), c.text);
    EXPECT_EQ(SplitString(c.line, c.field), c.text);
  }
}

TEST(FieldSplitter, EmptyLineLeavesTheBufferAsItWas) {
  char temp[8] = "kept";
  Marlek::cqparse("", temp, 1);
  EXPECT_STREQ(temp, "kept");

  std::string text = "kept";
  Marlek::cqparse(std::string_view(), text, 1);
  EXPECT_EQ(text, "kept");
}

TEST(FieldSplitter, LeavesTheInputAlone) {
  const char line[] = "\"a\"b,c";
  char copy[sizeof line];
  std::memcpy(copy, line, sizeof line);
  char temp[sizeof line];
  Marlek::cqparse(copy, temp, 2);
  EXPECT_STREQ(copy, line);
  EXPECT_STREQ(temp, "c");
}

TEST(FieldSplitter, TheStringFormKeepsEmbeddedNuls) {
  // A NUL is an ordinary character to the string form; the C form stops
  // at it as at the end of its text.
  std::string temp;
  Marlek::cqparse(std::string_view("a\0b,c", 5), temp, 1);
  EXPECT_EQ(temp, std::string("a\0b", 3));
}

TEST(FieldSplitter, LongLinesAndManyFields) {
  // Longer than a 16-bit position can count, and more fields than a
  // 16-bit field number can reach.
  std::string line(40000, 'x');
  line += ",last";
  std::string temp;
  Marlek::cqparse(line, temp, 2);
  EXPECT_EQ(temp, "last");

  std::string commas(70000, ',');
  commas += "end";
  temp = "before";
  Marlek::cqparse(commas, temp, -1);
  EXPECT_EQ(temp, "end");
}

} // namespace
