// The installed keyword list: its getters read within the field's limit,
// and its lists say what the lookups and the setter do.
#include <gtest/gtest.h>

#include <string>

#include "callcounter/fields/field_keywords.h"
#include "callcounter/fields/field_vocabulary.h"
#include "tests/callcounter/fields/field_fixture.h"

namespace {

// Every text getter reads what the keyword of the same field reads: at
// most the field's limit, from a host value longer than any limit.
TEST_F(FieldTest, TextGettersReadWithinTheKeywordsLimit) {
  const std::string longer(300, 'x');
  struct Getter {
    const char *field;
    std::string (*read)(const Plugin &);
    std::string_view keyword;
  };
  const Getter getters[] = {
      {"First", fields::UserFirst, fields::user::FIRST},
      {"State", fields::UserState, fields::user::STATE},
      {"NetID", fields::UserNetID, fields::user::NETID},
      {"PhoneBBS", fields::UserPhoneBBS, fields::user::PHONEBBS},
  };
  for (const Getter &getter : getters) {
    SCOPED_TRACE(getter.field);
    UserText(getter.field) = longer;
    const std::string text = getter.read(marlek());
    EXPECT_LT(text.size(), longer.size());
    EXPECT_EQ(text, fields::UserField(marlek(), getter.keyword));
  }
  host().Board().CreditCard = longer;
  EXPECT_EQ(fields::SysCreditCard(marlek()), std::string(200, 'x'));
}

// A writable text field holds what the lookup of the same keyword reads;
// a writable number is as wide as the one the lookup reads as USER....
TEST(FieldKeywords, WritableFieldsHaveTheLimitsTheLookupsRead) {
  for (const fields::FieldKeyword &row : fields::writable::kAll) {
    SCOPED_TRACE(row.keyword);
    const std::string lookup =
        (row.kind == fields::FieldKind::Text ? "" : "USER") +
        std::string(row.keyword);
    bool found = false;
    for (const fields::FieldKeyword &read : fields::user::kAll) {
      if (read.keyword == lookup) {
        found = true;
        EXPECT_EQ(read.limit, row.limit);
      }
    }
    EXPECT_TRUE(found);
  }
}

} // namespace
