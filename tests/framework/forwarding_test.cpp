// Each entry point reaches its own operation, with its arguments unchanged
// and in their places, and hands the operation's answer back whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/framework/echo_plugin.h"
#include "tests/framework/test_plugins.h"
#include "tests/support/host_fixture.h"

namespace {

using ::testing::ElementsAre;

// Drives the exported entry points against an EchoPlugin and compares its journal and answers with
// what was sent. Create installs a factory, opens a slot and calls PLUGTYPE, which builds the
// object through that factory. TearDown destroys the object through PLUGDESTROY, so each test has
// to call Create first to give slot_ a value.
class ForwardingTest : public HostTest {
protected:
  EchoPlugin *Create(std::uint16_t type = 1) {
    EchoPlugin *made = nullptr;
    // The lambda refers to the locals made and type, so it must be gone before this function
    // returns; hence the reset after PLUGTYPE.
    g_make_plugin = [&](LPSLOT s) { return made = new EchoPlugin(s, type); };
    slot_ = host().OpenSlot(1);
    char title[PLUG_TITLE_BUFFER_SIZE];
    PLUGTYPE(slot_, title);
    g_make_plugin = nullptr;
    return made;
  }
  void TearDown() override {
    // Comes before the base TearDown, while the host that opened the slot is still set up.
    PLUGDESTROY(slot_);
    HostTest::TearDown();
  }
  LPSLOT slot_ = nullptr;
};

TEST_F(ForwardingTest, PlugTypeAsksEverythingBeforeTheHostHoldsTheObject) {
  EchoPlugin *object = Create(1);
  // None of these entries carries "+registered", which is what shows that the host did not hold
  // the object yet.
  EXPECT_THAT(object->journal,
              ElementsAre("Type()", "Title()", "InitLanguage()"));
}

TEST_F(ForwardingTest, NameAndArgumentsTypeDoesNotAskForATitle) {
  // With this type PLUGTYPE asks for DLLName and DLLArgs in place of Title.
  EchoPlugin *object = Create(0x2003);
  EXPECT_THAT(object->journal, ElementsAre("Type()", "DLLName()", "DLLArgs()",
                                           "InitLanguage()"));
}

TEST_F(ForwardingTest, ArgumentsAndResultsPassThroughUnchanged) {
  EchoPlugin *object = Create();
  using A = EchoPlugin;
  std::uint8_t bytes[3] = {1, 2, 3};
  char name[4] = "", dest[4] = "", company[4] = "", intern[4] = "", ver[4] = "",
       descript[4] = "";
  VS_FIXEDFILEINFO info{};
  int payload = 0;
  RECT rect{-1, 2, 70000, -4};
  // A made-up handle: EchoPlugin prints its address and never draws with it.
  HDC dc = reinterpret_cast<HDC>(&payload);

  struct Case {
    // The 64-bit result exposes a wrong sign: 0xBEE1 is 48865, but would arrive as -16671 if it
    // passed through a signed 16-bit type.
    std::function<std::int64_t()> call;
    std::int64_t result;
    std::string operation;
  } cases[] = {
      {[&] { return PLUGPROCESS(slot_); }, 0xBEE1, "Process()"},
      {[&] { return PLUGDIALOG(slot_, 65535); }, 0xBEE2, "Dialog(65535)"},
      {[&] { return PLUGMOUSE(slot_, 200, 3, 65534); }, 0xBEE3,
       "Mouse(200, 3, 65534)"},
      {[&] { return PLUGBUTTON(slot_, 40000); }, 0xBEE4, "Button(40000)"},
      {[&] { return std::int64_t{PLUGDLLSIZE(slot_)}; }, 0xBEE50000,
       "DLLSize()"},
      {[&] { return PLUGNEXTDLL(slot_, name, 3, dest, 65535); }, 0xBEE6,
       "NextDLL(" + A::Address(name) + ", 3, " + A::Address(dest) + ", 65535)"},
      {[&] {
         return PLUGDLLVERIFY(slot_, 0xFFFFFFFF, &info, company, intern, ver,
                              descript);
       },
       0xBEE7,
       "CheckDLL(4294967295, " + A::Address(&info) + ", " +
           A::Address(company) + ", " + A::Address(intern) + ", " +
           A::Address(ver) + ", " + A::Address(descript) + ")"},
      {[&] { return PLUGCOMMAND(slot_, bytes, 3); }, 0xBEE8,
       "Command(" + A::Address(bytes) + ", 3)"},
      {[&] { return PLUGBROADCAST(slot_, bytes, 65535); }, 0xBEE9,
       "Broadcast(" + A::Address(bytes) + ", 65535)"},
      {[&] { return PLUGRECEIVE(slot_, bytes, 2, 0xFFFFFFFE); }, 0xBEEA,
       "Receive(" + A::Address(bytes) + ", 2, 4294967294)"},
      {[&] { return PLUGDATA(slot_, -32768, &payload); }, 0xBEEB,
       "DravelData(" + A::Address(&payload) + ", -32768)"},
      {[&] {
         // Entry points without an answer return 0 here to fit the table, so the journal alone
         // checks them.
         PLUGACTIVATE(slot_, -7);
         return std::int64_t{0};
       },
       0, "Activate(-7)"},
      {[&] {
         PLUGPAINT(slot_, dc, 1, &rect);
         return std::int64_t{0};
       },
       0,
       "Paint(" + A::Address(dc) + ", 1, " + A::Address(&rect) +
           " {-1, 2, 70000, -4})"},
      {[&] {
         PLUGRESIZE(slot_, 1, 65535);
         return std::int64_t{0};
       },
       0, "Resize(1, 65535)"},
  };
  for (const auto &c : cases) {
    // Drops what Create or the previous case left, so that the single entry expected below also
    // proves that no other operation was called.
    object->journal.clear();
    EXPECT_EQ(c.call(), c.result) << c.operation;
    EXPECT_THAT(object->journal, ElementsAre(c.operation + " +registered"));
  }
}

} // namespace
