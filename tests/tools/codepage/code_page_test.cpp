// A board's code page: UTF-8 text in and out of the usual board code pages,
// and what none of them can hold.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tools/codepage/code_page.h"

namespace {

using codepage::CodePage;

CodePage Named(const char *name) {
  auto page = CodePage::Named(name);
  EXPECT_TRUE(page) << name;
  return page ? *page : CodePage::Default();
}

struct Case {
  const char *code_page;
  const char *text;  // UTF-8
  const char *bytes; // the same in the code page
};

class RoundTrip : public testing::TestWithParam<Case> {};

TEST_P(RoundTrip, TextBecomesTheCodePagesBytesAndComesBack) {
  const Case &c = GetParam();
#ifdef _WIN32
  // Wine's system has no 858 (Windows has).
  if (!CodePage::Named(c.code_page)) {
    GTEST_SKIP() << "no converter for code page " << c.code_page;
  }
#endif
  const CodePage page = Named(c.code_page);
  const auto bytes = page.ToBoard(c.text);
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ(*bytes, c.bytes);
  EXPECT_EQ(page.ToTerminal(*bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    BoardCodePages, RoundTrip,
    testing::Values(Case{"UTF-8", "Zo\xc3\xab", "Zo\xc3\xab"},
                    Case{"437", "Zo\xc3\xab \xe2\x95\x94", "Zo\x89 \xc9"},
                    Case{"850", "Zo\xc3\xab \xc3\x98", "Zo\x89 \x9d"},
                    Case{"858", "\xe2\x82\xac 5", "\xd5 5"},
                    Case{"866", "\xd0\x81\xd0\xb6", "\xf0\xa6"},
                    Case{"1250", "\xc5\x81\xc3\xb3\xc4\x8f", "\xa3\xf3\xef"},
                    Case{"1251", "\xd0\x81\xd0\xb6", "\xa8\xe6"},
                    Case{"1252", "Zo\xc3\xab \xe2\x82\xac", "Zo\xeb \x80"},
                    Case{"cp1252", "", ""}),
    [](const testing::TestParamInfo<Case> &info) {
      std::string name;
      for (const char *c = info.param.code_page; *c != 0; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
          name += *c;
        }
      }
      return name + "_" + std::to_string(info.index);
    });

TEST(CodePageTest, ATextTheCodePageCannotHoldIsRefusedByName) {
  struct {
    const char *code_page, *text;
  } refused[] = {
      {"437", "Pay in \xe2\x82\xac"}, // no euro sign in 437
      {"1252", "\xd0\x81\xd0\xb6"},   // no Cyrillic in 1252
      {"866", "Zo\xc3\xab"},          // no e with diaeresis in 866
      {"1252", "broken \xc3"},        // no UTF-8 at all
      {"850", "\xe4\xb8\xad"},        // CJK in an 8-bit page
  };
  for (const auto &r : refused) {
    const auto bytes = Named(r.code_page).ToBoard(r.text);
    ASSERT_FALSE(bytes) << r.text;
    const std::string &error = bytes.error();
    EXPECT_NE(error.find(std::string("code page ") + r.code_page),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(std::string("\"") + r.text + "\""), std::string::npos)
        << error;
  }
}

TEST(CodePageTest, AnErrorQuotesABoundedPrefix) {
  const std::string text = std::string(100000, 'a') + "\xe2\x82\xac";
  const auto bytes = Named("437").ToBoard(text);
  ASSERT_FALSE(bytes);
  const std::string &error = bytes.error();
  EXPECT_LT(error.size(), 200u);
  EXPECT_NE(error.find("aaa..."), std::string::npos) << error;
}

TEST(CodePageTest, UndefinedBytesAndUtf8PassThroughAsTheyAre) {
  // 0x81 means nothing in 1252: kept (or, as Windows reads it, U+0081),
  // so that the terminal escapes it either way.
  const std::string shown = Named("1252").ToTerminal("a\x81z");
  EXPECT_TRUE(shown == "a\x81z" || shown == "a\xc2\x81z") << shown;
  EXPECT_EQ(Named("UTF-8").ToBoard("\xff\x1b").value(), "\xff\x1b");
  EXPECT_EQ(Named("UTF-8").ToTerminal("\xff\x1b"), "\xff\x1b");
}

TEST(CodePageTest, NamesAreNumbersOrUtf8) {
  for (const char *name :
       {"UTF-8", "utf8", "65001", "437", "CP850", "cp1252"}) {
    EXPECT_TRUE(CodePage::Named(name)) << name;
  }
  EXPECT_EQ(Named("utf8").Name(), "UTF-8");
  EXPECT_EQ(Named("CP850").Name(), "850");
  for (const char *name : {"", "CP", "latin1", "0437", "12a", "99999", "-1"}) {
    EXPECT_FALSE(CodePage::Named(name)) << name;
  }
}

} // namespace
