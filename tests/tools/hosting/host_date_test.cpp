#include "tools/hosting/host_date.h"

#include <gtest/gtest.h>

#include "standins/tarselw/stand_in_host.h"

namespace {

// The range ends where 32 unsigned bits of seconds do: its last day is
// a day, and its last moment is no later than that day's 06:28:15.
TEST(HostDate, TheRangeEndsWithThirtyTwoBits) {
  EXPECT_EQ(hosting::HostDay(hosting::kFirstDay), 0u);
  const auto last = hosting::HostDay(hosting::kLastDay);
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, tarselw::EncodeDate(2106, 2, 7));
  EXPECT_EQ(hosting::HostClock(hosting::kLastClock), 0xFFFFFFFFu);
  EXPECT_EQ(hosting::DayText(0xFFFFFFFFu), hosting::kLastDay);
  // A day alone is its noon, so far as the range reaches.
  EXPECT_EQ(hosting::DayAtNoon(*last), 0xFFFFFFFFu);
  EXPECT_EQ(hosting::DayAtNoon(0), 12u * 60 * 60);
  for (const char *bad : {"2106-02-08", "1969-12-31", "2026-02-30", "2026-1-02",
                          "2026-01-02 10:00", "+026-01-02"}) {
    EXPECT_FALSE(hosting::HostDay(bad)) << bad;
  }
}

} // namespace
