// The modules through their entry points, against the recording host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/host_fixture.h"
#include "tests/support/loaded_module.h"

namespace {

using hosting::EntryPoints;
using ::testing::ElementsAre;

// Calls the modules' entry points directly and checks their results together with the host
// services they used. PLUGTYPE stores the module's object in the slot through TsSetPointer, later
// calls find it through TsGetPointer, and PLUGDESTROY ends it, so a test that uses CreateObject
// has to call PLUGDESTROY itself. The kForwarded table runs once with an object and once without,
// which keeps the two sets of defaults equal.
class EntryPointsTest
    : public HostTest,
      public ::testing::WithParamInterface<const ModuleVariant *> {
protected:
  const EntryPoints &e() { return EntryOf(*GetParam()); }

  LPSLOT CreateObject(std::uint16_t number = 1) {
    LPSLOT slot = host().OpenSlot(number);
    char title[PLUG_TITLE_BUFFER_SIZE];
    e().PLUGTYPE(slot, title);
    return slot;
  }
};

TEST_P(EntryPointsTest, PlugTypeSetsTheCaptionOnceAndAnswersTypeOne) {
  LPSLOT slot = host().OpenSlot(3);
  std::array<char, PLUG_TITLE_BUFFER_SIZE> title;
  // A known filling makes a write beyond the terminator visible.
  title.fill('x');
  EXPECT_EQ(e().PLUGTYPE(slot, title.data()), 1);
  EXPECT_EQ(title[0], '\0');
  EXPECT_EQ(title[1], 'x'); // nothing beyond the empty title
  EXPECT_EQ(host().Caption(slot), "Dorvane");
  // The full list is matched, so a second TsCaption would fail. The pointer's value differs
  // between runs, so only the start of that call is compared.
  EXPECT_THAT(Calls(), ElementsAre("TsCaption(#3, \"Dorvane\")",
                                   testing::StartsWith("TsSetPointer(#3, ")));
  ASSERT_NE(host().StoredPointer(slot), nullptr);
  e().PLUGDESTROY(slot);
}

TEST_P(EntryPointsTest, ModuleStartAndEndAnswerOne) {
  char cmdline[] = "";
  EXPECT_EQ(e().LIBMAIN(nullptr, 0, 0, cmdline), 1);
  EXPECT_EQ(e().LIBMAIN(nullptr, 0x1234, 4096, cmdline), 1);
  EXPECT_EQ(e().WEP(0), 1);
  // Neither entry point is given a slot, and neither may call a service.
  EXPECT_TRUE(host().Calls().empty());
}

// Every forwarding entry point with the result its operation gives by
// default; the same results come back for a slot that has no object.
struct Forwarded {
  const char *call;
  // Returns long for every row. Entry points without a result are wrapped to give 0, so for them
  // the row only shows that the call returns.
  std::function<long(const EntryPoints &, LPSLOT)> invoke;
  long expected;
};

const Forwarded kForwarded[] = {
    {"PLUGDIALOG(0)", [](auto &e, LPSLOT s) { return e.PLUGDIALOG(s, 0); }, 2},
    {"PLUGDIALOG(65535)",
     [](auto &e, LPSLOT s) { return e.PLUGDIALOG(s, 65535); }, 2},
    {"PLUGBUTTON(1)", [](auto &e, LPSLOT s) { return e.PLUGBUTTON(s, 1); }, 1},
    {"PLUGDATA", [](auto &e, LPSLOT s) { return e.PLUGDATA(s, -1, nullptr); },
     0},
    {"PLUGMOUSE",
     [](auto &e, LPSLOT s) { return e.PLUGMOUSE(s, 255, 65535, 0); }, 1},
    {"PLUGDLLSIZE", [](auto &e, LPSLOT s) { return e.PLUGDLLSIZE(s); }, 0},
    {"PLUGNEXTDLL",
     [](auto &e, LPSLOT s) {
       char name[8] = "", dest[8] = "";
       return e.PLUGNEXTDLL(s, name, 7, dest, 7);
     },
     0},
    {"PLUGDLLVERIFY(0)",
     [](auto &e, LPSLOT s) {
       // Every pointer is null, so with code 0 the answer must come without writing through them.
       return e.PLUGDLLVERIFY(s, 0, nullptr, nullptr, nullptr, nullptr,
                              nullptr);
     },
     5},
    {"PLUGCOMMAND",
     [](auto &e, LPSLOT s) {
       std::uint8_t cmd[2] = {1, 2};
       return e.PLUGCOMMAND(s, cmd, 2);
     },
     2},
    {"PLUGBROADCAST(code 0)",
     [](auto &e, LPSLOT s) {
       std::uint8_t msg[1] = {0};
       return e.PLUGBROADCAST(s, msg, 1);
     },
     1},
    {"PLUGRECEIVE",
     [](auto &e, LPSLOT s) {
       std::uint8_t data[1] = {9};
       return e.PLUGRECEIVE(s, data, 1, 0xFFFFFFFF);
     },
     1},
    {"PLUGACTIVATE",
     [](auto &e, LPSLOT s) {
       e.PLUGACTIVATE(s, 1);
       return 0L;
     },
     0},
    {"PLUGPAINT",
     [](auto &e, LPSLOT s) {
       // Painted once with a rectangle and once with none, so a null rectangle must be accepted.
       RECT rect{1, 2, 3, 4};
       e.PLUGPAINT(s, nullptr, 1, &rect);
       e.PLUGPAINT(s, nullptr, 0, nullptr);
       return 0L;
     },
     0},
    {"PLUGRESIZE",
     [](auto &e, LPSLOT s) {
       e.PLUGRESIZE(s, 65535, 0);
       return 0L;
     },
     0},
};

TEST_P(EntryPointsTest, ForwardedCallsGiveTheDefaults) {
  LPSLOT slot = CreateObject();
  // All rows share one object, so a call that upset its state could show in a later row.
  for (const auto &f : kForwarded) {
    EXPECT_EQ(f.invoke(e(), slot), f.expected) << f.call;
  }
  e().PLUGDESTROY(slot);
}

TEST_P(EntryPointsTest, SlotWithoutObjectGetsTheDefaults) {
  LPSLOT slot = host().OpenSlot(2); // PLUGTYPE never ran
  for (const auto &f : kForwarded) {
    EXPECT_EQ(f.invoke(e(), slot), f.expected) << f.call;
  }
  EXPECT_EQ(e().PLUGPROCESS(slot), 0);
  e().PLUGDESTROY(slot); // a null pointer: nothing to do
  // The lookup finds no object and nothing else is asked of the host, so PLUGPROCESS opens no
  // dialog here.
  EXPECT_THAT(Services(), testing::Each("TsGetPointer"));
}

TEST_P(EntryPointsTest, VersionCheckOfTheUnnamedModule) {
  LPSLOT slot = CreateObject();
  char company[PLUG_VERIFY_BUFFER_SIZE] = "Co", intern[8] = "i", ver[8] = "v",
       descript[8] = "d";
  VS_FIXEDFILEINFO info{};
  EXPECT_EQ(e().PLUGDLLVERIFY(slot, 1, &info, company, intern, ver, descript),
            1);
  EXPECT_STREQ(company, "Co"); // untouched
  EXPECT_STREQ(intern, "i");
  // The low 16 bits are again 1, yet the answer is 5 as for code 0: the whole 32-bit value counts,
  // not a shortened one.
  EXPECT_EQ(e().PLUGDLLVERIFY(slot, 0x00010001, &info, company, intern, ver,
                              descript),
            5);
  e().PLUGDESTROY(slot);
}

TEST_P(EntryPointsTest, PlugUniqueNeedsNoObject) {
  LPSLOT slot = host().OpenSlot(1);
  char out[4] = "";
  EXPECT_EQ(e().PLUGUNIQUE(slot, "x", out), 1);
  // Null is accepted for the slot and both texts, and not even TsGetPointer is called.
  EXPECT_EQ(e().PLUGUNIQUE(nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(host().Calls().empty());
}

TEST_P(EntryPointsTest, DestroyLeavesTheStoredPointerAndFreesNoLanguage) {
  LPSLOT slot = CreateObject(5);
  void *object = host().StoredPointer(slot);
  host().ClearCalls();
  e().PLUGDESTROY(slot);
  // Only the address is compared; the object behind it has been destroyed and must not be
  // followed.
  EXPECT_EQ(host().StoredPointer(slot), object);
  // Rules out both a TsSetPointer that clears the slot and a TsFreeLangLibrary.
  EXPECT_THAT(Services(), ElementsAre("TsGetPointer"));
}

TEST_P(EntryPointsTest, EachSlotHasItsOwnObject) {
  LPSLOT a = CreateObject(1);
  LPSLOT b = CreateObject(2);
  // Both objects are alive at this point, so separate ones must have different addresses.
  EXPECT_NE(host().StoredPointer(a), host().StoredPointer(b));
  e().PLUGDESTROY(a);
  EXPECT_EQ(e().PLUGDIALOG(b, 0), 2);
  e().PLUGDESTROY(b);
}

INSTANTIATE_TEST_SUITE_P(Variants, EntryPointsTest,
                         ::testing::Values(&kVariants[0], &kVariants[1]),
                         VariantName);

} // namespace
