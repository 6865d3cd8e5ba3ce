// The stand-in host: what its services promise the module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/host_fixture.h"

namespace {

using ::testing::ElementsAre;

// The limit counts characters without the NUL, so a buffer needs limit + 1 bytes. "Alexandra" has
// nine: limit 9 keeps it whole, 4 cuts it to "Alex", and 0 leaves just the NUL.
TEST_F(HostTest, TextGettersWriteAtMostLimitCharactersAndANul) {
  LPSLOT slot = host().OpenSlot(1);
  host().User(slot).First = "Alexandra";
  struct {
    std::uint16_t limit;
    const char *expected;
  } cases[] = {{20, "Alexandra"}, {9, "Alexandra"}, {4, "Alex"}, {0, ""}};
  for (const auto &c : cases) {
    char dst[32];
    std::memset(dst, 'x', sizeof dst);
    TsGetUserFirst(slot, dst, c.limit);
    EXPECT_STREQ(dst, c.expected) << "limit " << c.limit;
    // The byte after the NUL must still hold the fill. At limit 4 that is dst[5]; at limit 20 it
    // is dst[10], which also rules out padding up to the limit.
    EXPECT_EQ(dst[std::strlen(c.expected) + 1], 'x') << "limit " << c.limit;
  }
}

TEST_F(HostTest, UnknownSlotsAnswerEmptyAndStoreNothing) {
  // A valid address that is no slot: the services have to recognise it as unknown rather than read
  // through it.
  auto *stranger = reinterpret_cast<LPSLOT>(&host()); // never opened
  char dst[8] = "junk";
  TsGetUserLast(stranger, dst, 7);
  EXPECT_STREQ(dst, "");
  EXPECT_EQ(TsGetUserID(stranger), 0u);
  TsSetPointer(stranger, dst);
  EXPECT_EQ(TsGetPointer(stranger), nullptr);
  TsGetUserFirst(nullptr, dst, 7);
  EXPECT_STREQ(dst, "");
  // Index 0 is this test's first call, because the fixture resets the host before each test. An
  // unknown slot is traced as "#?".
  EXPECT_EQ(Calls()[0], "TsGetUserLast(#?, limit=7) -> \"\"");
}

TEST_F(HostTest, PointerSlotAndSettersRoundTrip) {
  // 300 does not fit in a byte, so the TsSlot check below would catch a number cut to eight bits.
  LPSLOT a = host().OpenSlot(3), b = host().OpenSlot(300);
  int object = 0;
  TsSetPointer(a, &object);
  EXPECT_EQ(TsGetPointer(a), &object);
  EXPECT_EQ(TsGetPointer(b), nullptr);
  EXPECT_EQ(TsSlot(b), 300);
  TsSetUserHandle(a, "ace");
  TsSetUserULFiles(a, 65535);
  EXPECT_EQ(host().User(a).Handle, "ace");
  EXPECT_EQ(host().User(a).ULFiles, 65535);
  EXPECT_EQ(host().User(b).Handle, ""); // each slot has its own caller
}

TEST_F(HostTest, DatesDecodeAndFormat) {
  LPSLOT slot = host().OpenSlot(1);
  const std::uint32_t july4 = tarselw::EncodeDate(1996, 7, 4, 13, 5, 9);
  host().SetClock(july4);
  EXPECT_EQ(TsDateTimeNow(), july4);
  std::uint16_t y = 0, m = 0, d = 0;
  TsDateDecode(july4, &y, &m, &d);
  EXPECT_EQ(std::to_string(m) + "/" + std::to_string(d) + "/" +
                std::to_string(y),
            "7/4/1996");
  // Eight days after January 1, 1970 is January 9; the sum packs it into one number, 19700000 +
  // 100 + 9.
  TsDateDecode(8 * 86400, &y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 19700109);
  // The largest 32-bit count of seconds falls in 2106. Taken as signed it would be -1 and land in
  // 1969.
  TsDateDecode(0xFFFFFFFF, &y, &m, &d);
  EXPECT_EQ(y, 2106);

  char text[40];
  TsSysShortDate(slot, july4, text, 30);
  EXPECT_STREQ(text, "07/04/1996");
  TsSysLongDate(slot, july4, text, 30);
  EXPECT_STREQ(text, "Thursday, July 4, 1996");
  TsSysTime(slot, july4, text, 25);
  EXPECT_STREQ(text, "13:05:09");
  // Eight characters end exactly after the weekday, before the comma.
  TsSysLongDate(slot, july4, text, 8);
  EXPECT_STREQ(text, "Thursday");
}

TEST_F(HostTest, DialogCopiesTextsAndIsHandedOverOnExec) {
  LPSLOT slot = host().OpenSlot(2);
  const tarselw::Dialog *seen = nullptr;
  host().OnExecDialog([&](LPSLOT s, const tarselw::Dialog &d) {
    EXPECT_EQ(s, slot);
    seen = &d;
  });
  // One buffer serves the title and both items and is overwritten between calls. If the host kept
  // pointers instead of copies, all three texts would read "second" by the time they are checked.
  char buffer[16] = "Welcome";
  TsNewDialog(slot, buffer, 100, 75, 165, 65);
  std::strcpy(buffer, "first");
  TsItemStatic(slot, 0xFFFF, 1, 2, 3, 4, 0x50000000, buffer);
  std::strcpy(buffer, "second");
  TsItemButton(slot, 1, 5, 6, 7, 8, 0x50010001, buffer);
  EXPECT_EQ(host().LastDialog(slot), nullptr); // not shown yet
  TsExecDialog(slot);

  ASSERT_NE(seen, nullptr);
  // The handler gets the host's own stored dialog, not a temporary, so `seen` can still be read
  // after TsExecDialog returns.
  EXPECT_EQ(seen, host().LastDialog(slot));
  EXPECT_EQ(seen->title, "Welcome");
  ASSERT_EQ(seen->items.size(), 2u);
  EXPECT_EQ(seen->items[0].text, "first");
  EXPECT_EQ(seen->items[1].text, "second");
  EXPECT_EQ(seen->items[1].service, "TsItemButton");
  EXPECT_THAT(Calls("TsItemButton"),
              ElementsAre("TsItemButton(#2, id=1, x=5, y=6, w=7, h=8, "
                          "style=0x50010001, \"second\")"));
}

TEST_F(HostTest, RecordingCanBeWatchedLiveAndTurnedOff) {
  LPSLOT slot = host().OpenSlot(1);
  std::vector<std::string> live;
  host().OnServiceCall(
      [&](const tarselw::ServiceCall &c) { live.push_back(c.Text()); });
  // Turning recording off stops the stored list only; the watcher is still told of the call. The
  // trace text escapes the quote as \" and the newline as \x0a.
  host().SetRecording(false);
  TsCaption(slot, "a\"b\n");
  EXPECT_TRUE(host().Calls().empty());
  EXPECT_THAT(live, ElementsAre("TsCaption(#1, \"a\\\"b\\x0a\")"));
}

} // namespace
