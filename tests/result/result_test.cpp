/*
 * Checks the two states of a result: a value, read with `*`, value() or value_or(), or a reason,
 * read with error(). Asking a failed result for its value throws BadResultAccess for the reason's
 * type, which is std::string unless a second type is given. Further tests cover a value and reason
 * of one type, a move-only value and void.
 */
#include "result/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Text that is not empty must start with a number that fits an int, or std::stoi throws.
result::Result<int> Parse(const std::string &text) {
  if (text.empty()) {
    return result::Unexpected("nothing to read");
  }
  return std::stoi(text);
}

TEST(Result, HoldsTheValueOrTheReason) {
  const auto read = Parse("42");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, 42);
  EXPECT_EQ(read.value(), 42);
  EXPECT_EQ(read.value_or(7), 42);

  const auto failed = Parse("");
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), "nothing to read");
  EXPECT_EQ(failed.value_or(7), 7);
  EXPECT_THROW(failed.value(), result::BadResultAccess<std::string>);
}

// Text as the value and text as the reason must not be taken for each other.
TEST(Result, TellsAValueFromAReasonOfTheSameType) {
  const result::Result<std::string> value = std::string("board");
  const result::Result<std::string> reason =
      result::Unexpected(std::string("no board"));
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, "board");
  ASSERT_FALSE(reason);
  EXPECT_EQ(reason.error(), "no board");
}

TEST(Result, MovesAValueThatCannotBeCopied) {
  result::Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
  ASSERT_TRUE(made);
  const std::unique_ptr<int> taken = std::move(made).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 5);
}

enum class Why { kMissing, kFull };

TEST(Result, CarriesNothingButAReasonForVoid) {
  // With no value to give, default construction is what means success.
  const result::Result<void, Why> done;
  EXPECT_TRUE(done);
  EXPECT_NO_THROW(done.value());

  const result::Result<void, Why> full = result::Unexpected(Why::kFull);
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error(), Why::kFull);
  EXPECT_THROW(full.value(), result::BadResultAccess<Why>);
}

} // namespace
