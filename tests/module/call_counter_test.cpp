// The call counter end to end: PLUGPROCESS on a loaded module, against the
// recording host, in a board directory of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/board_directory.h"
#include "tests/support/host_fixture.h"
#include "tests/support/loaded_module.h"

namespace {

using tarselw::Dialog;
using tarselw::DialogItem;
using ::testing::ElementsAre;

// Each test prepares the record file, runs one or more whole calls through Process and checks the
// returned Call against literal texts. The record is one line, a count and a quoted caller. The
// window shows that count plus one and the caller found in the file, while the file takes the new
// count and the present caller, so a name shows up one call late. Recorded covers the difference
// between the variants: a handle or three names. File names are relative, so the tests depend on
// the current directory.
const char *const kFile = "call_cnt.cfg";
const char *const kLock = "call_cnt.cfg.lock";

// What one call showed and left behind.
struct Call {
  std::optional<Dialog> window;
  // Filled by the dialog hook, so it stays empty if no dialog is executed.
  std::optional<std::string> file_when_shown;
  std::optional<std::string> file_after;
  std::string caption; // the slot's, after the call
};

class CallCounterTest
    : public HostTest,
      public ::testing::WithParamInterface<const ModuleVariant *> {
protected:
  // The fixed name and clock give the literal title "Welcome to Ventrik BBS" and the date
  // "07/04/1996" expected below.
  void SetUp() override {
    HostTest::SetUp();
    host().Board().SystemName = "Ventrik BBS";
    host().SetClock(tarselw::EncodeDate(1996, 7, 4, 9, 30));
  }

  bool RecordsHandle() const {
    return std::string(GetParam()->last_caller) == "HANDLE";
  }
  // The caller recorded in the file for a caller with these names.
  std::string Recorded(const std::string &first, const std::string &middle,
                       const std::string &last,
                       const std::string &handle) const {
    // Both blanks stay even when a name is empty: "X", "", "Y" gives "X  Y" with two blanks.
    return RecordsHandle() ? handle : first + " " + middle + " " + last;
  }

  // Takes a slot through its whole life. PLUGTYPE must come first because it stores the object;
  // without one PLUGPROCESS also answers 0 but shows nothing, so tests look at the window, not
  // just the result.
  Call Process(const std::string &first = "First",
               const std::string &middle = "Middle",
               const std::string &last = "Last",
               const std::string &handle = "Handle") {
    const hosting::EntryPoints &e = EntryOf(*GetParam());
    LPSLOT slot = host().OpenSlot(4);
    auto &user = host().User(slot);
    user.First = first;
    user.Middle = middle;
    user.Last = last;
    user.Handle = handle;
    char title[PLUG_TITLE_BUFFER_SIZE];
    e.PLUGTYPE(slot, title);
    Call call;
    // The hook holds a reference to the local `call`, so it has to be taken off again before this
    // method returns.
    host().OnExecDialog([&](LPSLOT, const Dialog &) {
      call.file_when_shown = BoardDirectory::Read(kFile);
    });
    // Drops what PLUGTYPE asked of the host, so the recorded list begins with PLUGPROCESS.
    host().ClearCalls();
    EXPECT_EQ(e.PLUGPROCESS(slot), 0);
    // Copied while the slot is open, so the Call does not depend on the host's dialog after
    // CloseSlot.
    if (const Dialog *shown = host().LastDialog(slot)) {
      call.window = *shown;
    }
    call.caption = host().Caption(slot);
    e.PLUGDESTROY(slot);
    host().CloseSlot(slot);
    host().OnExecDialog(nullptr);
    call.file_after = BoardDirectory::Read(kFile);
    return call;
  }

  BoardDirectory board_;
};

DialogItem Static(std::uint16_t x, std::uint16_t y, std::uint16_t w,
                  std::uint16_t h, std::uint32_t style, std::string text) {
  return {"TsItemStatic", 0xFFFF, x, y, w, h, style, std::move(text)};
}

// Compares field by field so that a failure names the field; the expected text tells which item it
// was.
void ExpectItem(const DialogItem &actual, const DialogItem &expected) {
  EXPECT_EQ(actual.service, expected.service) << expected.text;
  EXPECT_EQ(actual.id, expected.id) << expected.text;
  EXPECT_EQ(actual.x, expected.x) << expected.text;
  EXPECT_EQ(actual.y, expected.y) << expected.text;
  EXPECT_EQ(actual.w, expected.w) << expected.text;
  EXPECT_EQ(actual.h, expected.h) << expected.text;
  EXPECT_EQ(actual.style, expected.style) << expected.text;
  EXPECT_EQ(actual.text, expected.text);
}

TEST_P(CallCounterTest, TheWelcomeWindowItemByItem) {
  BoardDirectory::Write(kFile, "41,\"Caller A\"");
  const Call call = Process();
  ASSERT_TRUE(call.window);
  const Dialog &d = *call.window;
  EXPECT_EQ(d.title, "Welcome to Ventrik BBS");
  EXPECT_EQ(d.x, 100);
  EXPECT_EQ(d.y, 75);
  EXPECT_EQ(d.w, 165);
  EXPECT_EQ(d.h, 65);
  const DialogItem expected[] = {
      {"TsItemButton", 1, 55, 48, 50, 15, 0x50010001, "Continue"},
      Static(5, 5, 155, 40, 0x50000000, ""),
      {"TsItemBorShade", 0xFFFF, 5, 5, 155, 40, 0x50008000, ""},
      Static(10, 10, 40, 8, 0x50000000, "Today       :"),
      Static(10, 20, 40, 8, 0x50000000, "Total Calls :"),
      Static(10, 30, 40, 8, 0x50000000, "Last Caller :"),
      Static(53, 10, 105, 8, 0x50000000, "07/04/1996"),
      Static(53, 20, 105, 8, 0x50000000, "42"),
      Static(53, 30, 105, 8, 0x50000000, "Caller A"),
  };
  // Stops here on a different count, since the loop would otherwise index `expected` past its end.
  ASSERT_EQ(d.items.size(), std::size(expected));
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    ExpectItem(d.items[i], expected[i]);
  }
  const std::string record =
      "42,\"" + Recorded("First", "Middle", "Last", "Handle") + "\"";
  EXPECT_EQ(call.file_when_shown, record) << "written before the window";
  EXPECT_EQ(call.file_after, record);
  // The lock file stays behind after a call, but no other file may.
  EXPECT_THAT(board_.Names(), ElementsAre(kFile, kLock));
}

TEST_P(CallCounterTest, TheHostIsAskedInOrderAndTheWindowComesLast) {
  Process();
  std::vector<std::string> dialog_calls;
  for (const auto &call : host().Calls()) {
    // rfind with position 0 can match only at the start, so this is a prefix test. Services not
    // listed here, such as the pointer and caption ones, are left out of the order.
    if (call.service.rfind("TsItem", 0) == 0 || call.service == "TsNewDialog" ||
        call.service == "TsExecDialog" ||
        call.service == "TsGetSysSystemName" ||
        call.service == "TsSysShortDate" ||
        call.service.rfind("TsGetUser", 0) == 0) {
      dialog_calls.push_back(call.service);
    }
  }
  // The caller's names are fetched after the last item and before the dialog runs, which fits the
  // record being written before the window shows.
  std::vector<std::string> expected = {
      "TsGetSysSystemName", "TsNewDialog",  "TsItemButton", "TsItemStatic",
      "TsItemBorShade",     "TsItemStatic", "TsItemStatic", "TsItemStatic",
      "TsSysShortDate",     "TsItemStatic", "TsItemStatic", "TsItemStatic"};
  if (RecordsHandle()) {
    expected.push_back("TsGetUserHandle");
  } else {
    expected.insert(expected.end(),
                    {"TsGetUserFirst", "TsGetUserMiddle", "TsGetUserLast"});
  }
  expected.push_back("TsExecDialog");
  EXPECT_EQ(dialog_calls, expected);
}

// A record before the call, and what the window shows.
struct RecordCase {
  const char *what;
  std::optional<std::string> before; // none: no file
  const char *count_shown;
  const char *last_caller_shown;
};

// The count is a signed 32-bit number that wraps: 4294967297 is read as 1 and shown as 2, and
// 2147483647 becomes -2147483648. Text without digits counts as 0. Without a comma the whole line
// serves as both count and caller, so "9" gives 10 and "9". "No Caller" stands for a missing file,
// while an empty one gives an empty name. The Ctrl-Z literal is split so that the 9 is not taken
// into the hex escape, and the NUL case passes its length, 7, because the string would otherwise
// end at the NUL.
const RecordCase kRecords[] = {
    {"no file", std::nullopt, "1", "No Caller"},
    {"a record", "41,\"Caller A\"", "42", "Caller A"},
    {"a comma in the name", "7,\"Caller, A\"", "8", "Caller, A"},
    {"one field only", "9", "10", "9"},
    {"an unquoted name", "12,Caller B", "13", "Caller B"},
    {"a count without digits", "abc,\"Caller A\"", "1", "Caller A"},
    {"a plus sign", "+41,\"Caller A\"", "42", "Caller A"},
    {"a negative count", "-5,\"Caller A\"", "-4", "Caller A"},
    {"a count that wraps", "4294967297,\"x\"", "2", "x"},
    {"the largest count", "2147483647,\"x\"", "-2147483648", "x"},
    {"the smallest count", "-2147483648,\"x\"", "-2147483647", "x"},
    {"further lines", "1,\"a\"\n2,\"b\"\n3", "2", "a"},
    {"a carriage return and line feed", "5,\"a\"\r\n6,\"b\"", "6", "a"},
    {"a Ctrl-Z",
     "5,\"a\"\x1A"
     "9,\"z\"",
     "6", "a"},
    {"an empty file", "", "1", ""},
    {"an empty first line", "\n3,\"x\"", "1", ""},
    {"blanks kept", " 8 , \"x y\" ", "9", "x y"},
    {"a NUL ends the line", std::string("5,\"a\0b\"", 7), "6", "a"},
};

TEST_P(CallCounterTest, WhatTheRecordGivesAndWhatReplacesIt) {
  for (const auto &c : kRecords) {
    // Removes the record left by the previous pass, so a case without `before` meets a missing
    // file wherever it stands in the table.
    std::filesystem::remove(kFile);
    if (c.before) {
      BoardDirectory::Write(kFile, *c.before);
    }
    const Call call = Process();
    ASSERT_TRUE(call.window) << c.what;
    ASSERT_EQ(call.window->items.size(), 9u) << c.what;
    EXPECT_EQ(call.window->items[7].text, c.count_shown) << c.what;
    EXPECT_EQ(call.window->items[8].text, c.last_caller_shown) << c.what;
    // The count is written exactly as shown, wrapped and negative values included.
    const std::string record = std::string(c.count_shown) + ",\"" +
                               Recorded("First", "Middle", "Last", "Handle") +
                               "\"";
    EXPECT_EQ(call.file_when_shown, record) << c.what;
    EXPECT_EQ(call.file_after, record) << c.what;
    EXPECT_THAT(board_.Names(), ElementsAre(kFile, kLock)) << c.what;
  }
}

// The first call writes -2147483648; the second reads it with its sign and adds one.
TEST_P(CallCounterTest, TheWrappedCountIsReadBackByTheNextCall) {
  BoardDirectory::Write(kFile, "2147483647,\"x\"");
  Process();
  EXPECT_EQ(Process().window->items[7].text, "-2147483647");
}

// Quotes are not escaped: the names give 1,"Jo"e  Ray" in the file, and the next call reads only
// up to the second quote, hence "Jo", or "h" for the handle.
TEST_P(CallCounterTest, ANameWithAQuoteIsWrittenUnchangedAndReadUpToIt) {
  const Call first = Process("Jo\"e", "", "Ray", "h\"x");
  const std::string name = Recorded("Jo\"e", "", "Ray", "h\"x");
  EXPECT_EQ(first.file_after, "1,\"" + name + "\"");
  const Call second = Process();
  EXPECT_EQ(second.window->items[8].text, RecordsHandle() ? "h" : "Jo");
}

// A recorded empty caller is shown as it is, not as "No Caller". With names, the two joining
// blanks remain.
TEST_P(CallCounterTest, AnEmptyNameAndAnEmptyMiddleName) {
  Process("", "", "", "");
  EXPECT_EQ(BoardDirectory::Read(kFile),
            RecordsHandle() ? "1,\"\"" : "1,\"  \"");
  const Call call = Process("X", "", "Y", "h");
  EXPECT_EQ(call.window->items[8].text, RecordsHandle() ? "" : "  ");
  EXPECT_EQ(call.file_after, RecordsHandle() ? "2,\"h\"" : "2,\"X  Y\"");
}

// A first line far longer than any record is damage: the call counts from
// what was read, and the record stays as it is.
TEST_P(CallCounterTest, ALineOfMegabytesIsReadOnlyToItsLimit) {
  const std::string name(3'000'000, 'n');
  const std::string damaged = "77,\"" + name + "\"\r\n" + name;
  BoardDirectory::Write(kFile, damaged);
  const Call call = Process();
  EXPECT_EQ(call.window->items[7].text, "78");
  // The opening 77," takes four of the 65536 bytes read; the rest is name, accepted without a
  // closing quote.
  EXPECT_EQ(call.window->items[8].text, std::string(65536 - 4, 'n'));
  EXPECT_EQ(call.file_after, damaged);
  EXPECT_THAT(call.caption,
              ::testing::HasSubstr("call count not saved: call_cnt.cfg: its "
                                   "first line is longer than 65536 bytes"));
}

TEST_P(CallCounterTest, AnUnusableFileStillGetsTheWindow) {
  // A directory where the record should be: no count is known, nothing
  // can replace it, and it is left as it was.
  std::filesystem::create_directory(kFile);
  const Call call = Process();
  ASSERT_TRUE(call.window);
  // An empty count sets this apart from a missing file, which shows "1" with the same "No Caller".
  EXPECT_EQ(call.window->items[7].text, "");
  EXPECT_EQ(call.window->items[8].text, "No Caller");
  EXPECT_TRUE(std::filesystem::is_directory(kFile));
  EXPECT_THAT(board_.Names(), ElementsAre(kFile, kLock));
}

INSTANTIATE_TEST_SUITE_P(Variants, CallCounterTest,
                         ::testing::Values(&kVariants[0], &kVariants[1]),
                         VariantName);

} // namespace
