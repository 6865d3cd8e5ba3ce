// The host program's JSON: texts carried exactly, and no raw control byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tools/hosting/json_output.h"

namespace {

using hosting::JsonDocument;
using hosting::JsonText;

// Each text goes through a whole document and is read back by the JSON
// library: UTF-8 as a string, anything else as its exact bytes in hex.
TEST(JsonOutput, TextsComeBackExactly) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"Ann", true},
      {"", true},
      {"Caf\xc3\xa9 \xe2\x80\xae \xf0\x9f\x98\x80", true},
      {"\x1b]0;title\x07 \x7f \xc2\x9b", true}, // controls, escaped
      {"\xff", false},
      {"Caf\xe9", false},          // Latin-1
      {"\xc0\x80", false},         // overlong NUL
      {"\xed\xa0\x80", false},     // a surrogate
      {"\xf4\x90\x80\x80", false}, // past U+10FFFF
      {"\xe2\x80", false},         // cut short
      {std::string("a\0b", 3), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const std::string document = JsonDocument({{"text", JsonText(c.bytes)}});
    for (const char byte : document) {
      const auto u = static_cast<unsigned char>(byte);
      EXPECT_TRUE(u == '\n' || (u >= 0x20 && u < 0x7f)) << int(u);
    }
    const nlohmann::json back = nlohmann::json::parse(document);
    if (c.utf8) {
      EXPECT_EQ(back["text"].get<std::string>(), c.bytes);
    } else {
      std::string bytes;
      const std::string hex = back["text"]["hex"].get<std::string>();
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      }
      EXPECT_EQ(bytes, c.bytes);
    }
  }
}

TEST(JsonOutput, AWindowWithItsItems) {
  tarselw::Dialog window{"Welcome", 100, 75, 165, 60, {}};
  window.items.push_back(
      {"TsItemButton", 1, 55, 35, 50, 15, 0x50010001, "Continue"});
  window.items.push_back(
      {"TsItemBorShade", 0xFFFF, 5, 5, 155, 40, 0x50008000, ""});
  const nlohmann::json json = hosting::JsonWindow(window);
  EXPECT_EQ(json["title"], "Welcome");
  EXPECT_EQ(json["w"], 165);
  ASSERT_EQ(json["items"].size(), 2u);
  EXPECT_EQ(json["items"][0]["kind"], "button");
  EXPECT_EQ(json["items"][0]["style"], 0x50010001);
  EXPECT_EQ(json["items"][0]["text"], "Continue");
  EXPECT_EQ(json["items"][1]["kind"], "border-shade");
  EXPECT_EQ(json["items"][1]["id"], 0xFFFF);
}

TEST(JsonOutput, FieldsChangedByTheirKeywords) {
  tarselw::UserRecord before;
  before.First = "Ann";
  tarselw::UserRecord after = before;
  after.TotalCall = 42;
  after.Birth = tarselw::EncodeDate(1990, 12, 24);
  EXPECT_EQ(hosting::JsonFieldsChanged(before, after),
            nlohmann::json({{"USERTOTALCALL", "42"}, {"BIRTH", "1990-12-24"}}));
}

} // namespace
