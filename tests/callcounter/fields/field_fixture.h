// A call counter object on an open slot of a fresh stand-in host, and the
// caller's record fields reached by their names ("First", "Balance").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callcounter/marlek.h"
#include "tests/support/host_fixture.h"

class FieldTest : public HostTest {
protected:
  static constexpr int kSlotNumber = 3;

  void SetUp() override {
    HostTest::SetUp();
    slot_ = host().OpenSlot(kSlotNumber);
    marlek_ = std::make_unique<Marlek>(slot_);
    host().ClearCalls(); // the caption set by construction
  }
  void TearDown() override {
    marlek_.reset();
    HostTest::TearDown();
  }

  Marlek &marlek() { return *marlek_; }
  tarselw::UserRecord &user() { return host().User(slot_); }

  // The text field `name` of the caller's record.
  std::string &UserText(std::string_view name) {
    auto &u = user();
#define FIELD_TEXT(get_ord, set_ord, Field)                                    \
  if (name == #Field) {                                                        \
    return u.Field;                                                            \
  }
    TS_USER_TEXT_FIELDS(FIELD_TEXT)
#undef FIELD_TEXT
    ADD_FAILURE() << "no text field " << name;
    static std::string none;
    return none;
  }

  // Sets the number field `name` to `value` cut to its width, and returns
  // the width the host gives the field (0 when there is no such field).
  unsigned SetUserNumber(std::string_view name, std::uint32_t value) {
    auto &u = user();
#define FIELD_SET(Field, bits)                                                 \
  if (name == #Field) {                                                        \
    u.Field = static_cast<std::uint##bits##_t>(value);                         \
    return bits;                                                               \
  }
#define FIELD_NUMBER(get_ord, set_ord, Field, bits) FIELD_SET(Field, bits)
#define FIELD_READONLY(ord, Field, bits) FIELD_SET(Field, bits)
#define FIELD_DATE(ord, Field) FIELD_SET(Field, 32)
    TS_USER_NUMBER_FIELDS(FIELD_NUMBER)
    TS_USER_READONLY_NUMBERS(FIELD_READONLY)
    TS_USER_DATE_FIELDS(FIELD_DATE)
#undef FIELD_DATE
#undef FIELD_READONLY
#undef FIELD_NUMBER
#undef FIELD_SET
    return 0;
  }

  // The recorded calls as "Service(args)" without results; each is
  // checked to carry this fixture's slot, but for the two date services
  // that take none.
  static std::vector<std::string> Made() {
    std::vector<std::string> out;
    for (const auto &call : host().Calls()) {
      const bool slotless =
          call.service == "TsDateTimeNow" || call.service == "TsDateDecode";
      EXPECT_EQ(call.slot,
                slotless ? tarselw::ServiceCall::kNoSlot : kSlotNumber)
          << call.Text();
      std::string text = call.service + "(";
      for (std::size_t i = 0; i < call.args.size(); ++i) {
        text += (i ? ", " : "") + call.args[i];
      }
      out.push_back(text + ")");
    }
    return out;
  }

  struct Answer {
    std::string text; // "unchanged" when the lookup left its output alone
    std::vector<std::string> calls;
  };

  // userinfo and sysinfo in both forms, the C one into a roomy buffer;
  // the two must agree on the text and on the calls made.
  Answer UserInfo(std::string_view keyword) {
    return AskBothForms(
        keyword, [&](const char *k, char *info) { marlek().userinfo(k, info); },
        [&](std::string_view k, std::string &info) {
          marlek().userinfo(k, info);
        });
  }
  Answer SysInfo(std::string_view keyword) {
    return AskBothForms(
        keyword, [&](const char *k, char *info) { marlek().sysinfo(k, info); },
        [&](std::string_view k, std::string &info) {
          marlek().sysinfo(k, info);
        });
  }

private:
  template <class CForm, class StringForm>
  static Answer AskBothForms(std::string_view keyword, CForm c_form,
                             StringForm string_form) {
    const std::string key(keyword);
    char info[512] = "unchanged";
    host().ClearCalls();
    c_form(key.c_str(), info);
    Answer answer{info, Made()};

    std::string text = "unchanged";
    host().ClearCalls();
    string_form(std::string_view(key), text);
    EXPECT_EQ(text, answer.text) << keyword;
    EXPECT_EQ(Made(), answer.calls) << keyword;
    return answer;
  }

  LPSLOT slot_ = nullptr;
  std::unique_ptr<Marlek> marlek_;
};
