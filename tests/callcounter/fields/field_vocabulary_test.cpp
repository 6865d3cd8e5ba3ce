// The field vocabulary over a plug-in that is not the call counter: this
// program links the vocabulary and the framework, and no call counter.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "callcounter/fields/field_vocabulary.h"
#include "tests/framework/test_plugins.h"
#include "tests/support/host_fixture.h"

namespace {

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
  fields::SetUserField(plugin, "HANDLE", "Sysop");
  fields::SetUserField(plugin, "BALANCE", "-25 credits");
  EXPECT_EQ(fields::UserField(plugin, "HANDLE"), "Sysop");
  EXPECT_EQ(fields::UserField(plugin, "USERBALANCE"), "-25");
  EXPECT_EQ(fields::UserField(plugin, "handle"), std::nullopt);

  host().Board().SystemName = "Night Owl";
  std::string text = "kept";
  fields::SystemField(plugin, "SYSTEMNAME", text);
  EXPECT_EQ(text, "Night Owl");
  fields::SystemField(plugin, "NOSUCHSETTING", text);
  EXPECT_EQ(text, "Night Owl");
}

TEST(FieldSplitter, NeedsNoPlugin) {
  std::string field = "kept";
  fields::SplitField(R"(7,"Doe, Jane",x)", field, 2);
  EXPECT_EQ(field, "Doe, Jane");
  char c_field[16] = "kept";
  fields::SplitField("", c_field, 1);
  EXPECT_STREQ(c_field, "kept");
}

} // namespace
