// The shared decimal reader and writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "callcounter/fields/number_text.h"

namespace {

struct ReadCase {
  const char *text;
  std::uint32_t value;
};

TEST(ReadDecimal, FollowsTheReadingRules) {
  const ReadCase cases[] = {
      {"42", 42},
      {"", 0},
      {"abc", 0},          // no digits
      {"12abc", 12},       // digits end at the first other character
      {" \t\n\v\f\r7", 7}, // all six white-space characters
      {"+8", 8},
      {" -25", 4294967271u}, // two's complement of 25
      {"-0", 0},
      {"- 5", 0}, // the digits must follow the sign directly
      {"+-5", 0}, // one sign only
      {"--5", 0},
      {"+", 0},
      {"4294967295", 4294967295u},
      {"4294967296", 0}, // wraps modulo 2^32
      {"4294967297", 1},
      {"-4294967297", 4294967295u},
      {"00000000000000000000000000009", 9},  // no limit on digits
      {"99999999999999999999", 1661992959u}, // 10^20 - 1 mod 2^32
      {"5 6", 5},
      {"\xA0"
       "5",
       0}, // no other white space counts
      {"1,\"Caller\"", 1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(fields::ReadDecimal(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ReadDecimal, StopsAtAnEmbeddedNul) {
  EXPECT_EQ(fields::ReadDecimal(std::string_view("12\0"
                                                 "3",
                                                 4)),
            12u);
}

TEST(SignedDecimalText, WritesTheSignedPattern) {
  EXPECT_EQ(fields::SignedDecimalText(0), "0");
  EXPECT_EQ(fields::SignedDecimalText(42), "42");
  EXPECT_EQ(fields::SignedDecimalText(2147483647u), "2147483647");
  EXPECT_EQ(fields::SignedDecimalText(2147483648u), "-2147483648");
  EXPECT_EQ(fields::SignedDecimalText(4294967295u), "-1");
  // Narrow values are widened without sign.
  EXPECT_EQ(fields::SignedDecimalText(std::uint16_t{65535}), "65535");
  EXPECT_EQ(fields::SignedDecimalText(std::uint8_t{255}), "255");
}

TEST(SignedDecimalText, ReadsBackToTheSameValue) {
  for (std::uint32_t v : {0u, 1u, 41u, 2147483647u, 2147483648u, 4294967295u}) {
    EXPECT_EQ(fields::ReadDecimal(fields::SignedDecimalText(v)), v) << v;
  }
}

} // namespace
