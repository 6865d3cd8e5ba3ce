// The field vocabulary over a plug-in that is not the call counter: this
// program links the vocabulary and the framework, and no call counter.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "callcounter/field_vocabulary.h"
#include "tests/framework/test_plugins.h"
#include "tests/support/host_fixture.h"

namespace {

// Checks that user fields can be read and stored, and system fields read, through a minimal plugin
// bound to a slot, while the field splitter is called without a plugin. The slot is opened after
// the base fixture's setup, because it comes from that fixture's host. Stored values travel
// through the user data behind the slot: one call writes and a later one reads it back.
class OtherPluginFields : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    slot_ = host().OpenSlot(2);
  }
  LPSLOT slot_ = nullptr;
};

TEST_F(OtherPluginFields, ReadAndStoreThroughAnyPlugin) {
  const MinimalPlugin plugin(slot_);
  field_vocabulary::SetUserField(plugin, "HANDLE", "Sysop");
  field_vocabulary::SetUserField(plugin, "BALANCE", "-25 credits");
  EXPECT_EQ(field_vocabulary::UserField(plugin, "HANDLE"), "Sysop");
  // Written as BALANCE but read as USERBALANCE; the trailing " credits" is gone because a number
  // was stored, not the text.
  EXPECT_EQ(field_vocabulary::UserField(plugin, "USERBALANCE"), "-25");
  EXPECT_EQ(field_vocabulary::UserField(plugin, "handle"), std::nullopt);

  host().Board().SystemName = "Night Owl";
  std::string text = "kept";
  field_vocabulary::SystemField(plugin, "SYSTEMNAME", text);
  EXPECT_EQ(text, "Night Owl");
  field_vocabulary::SystemField(plugin, "NOSUCHSETTING", text);
  EXPECT_EQ(text, "Night Owl");
}

TEST(FieldSplitter, NeedsNoPlugin) {
  std::string field = "kept";
  // Fields count from 1 and a comma inside quotes does not split.
  field_vocabulary::SplitField(R"(7,"Doe, Jane",x)", field, 2);
  EXPECT_EQ(field, "Doe, Jane");
  char c_field[16] = "kept";
  field_vocabulary::SplitField("", c_field, 1);
  EXPECT_STREQ(c_field, "kept");
}

} // namespace
