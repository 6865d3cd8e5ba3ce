// Dialog templates read back field by field, as the dialog manager reads
// them.
#include "tools/dialog/dialog_template.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/tools/dialog/welcome_dialog.h"
#include "tools/dialog/utf8.h"

namespace {

using namespace dialog;

// Walks a template from front to back with one cursor, at_. Dword and Text are built on Word, so
// its bounds check covers every read, while Align only moves the cursor.
class Reader {
public:
  explicit Reader(const std::vector<std::uint32_t> &words)
      : bytes_(words.size() * 4) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      for (int b = 0; b < 4; ++b) {
        // The bytes are laid out lowest first whatever the machine's own order: the word
        // 0x80C802C0 becomes C0 02 C8 80.
        bytes_[4 * i + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
      }
    }
  }
  std::uint16_t Word() {
    // Returning 0 also ends the loop in Text, so a text without its terminator fails the test
    // instead of running on. The cursor stays put, and later reads fail too.
    if (at_ + 2 > bytes_.size()) {
      ADD_FAILURE() << "read past the template's end";
      return 0;
    }
    const auto v =
        static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return v;
  }
  std::uint32_t Dword() { return Word() | std::uint32_t{Word()} << 16; }
  std::u16string Text() {
    std::u16string s;
    for (std::uint16_t c = Word(); c != 0; c = Word()) {
      s.push_back(static_cast<char16_t>(c));
    }
    return s;
  }
  // Rounds up to a multiple of four: 5 to 8 all give 8, and an aligned position stays where it is.
  void Align() { at_ = (at_ + 3) / 4 * 4; }
  std::size_t At() const { return at_; }
  std::size_t Size() const { return bytes_.size(); }

private:
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

TEST(DialogTemplateTest, TheWelcomeWindowReadsBackWhole) {
  const DialogLayout layout = LayOut(
      dialog_test::Welcome("Zo\xC3\xAB \xF0\x9F\x98\x80"), PictureLimits());
  Reader r(DialogTemplate(layout));
  EXPECT_EQ(r.Dword(), 0x80C802C0u); // popup, caption, close box, font
  EXPECT_EQ(r.Dword(), 0u);
  EXPECT_EQ(r.Word(), 9);
  EXPECT_EQ(r.Word(), 100);
  EXPECT_EQ(r.Word(), 75);
  EXPECT_EQ(r.Word(), 165);
  EXPECT_EQ(r.Word(), 65);
  EXPECT_EQ(r.Word(), 0); // menu
  EXPECT_EQ(r.Word(), 0); // class
  EXPECT_EQ(r.Text(), u"Welcome to Board");
  EXPECT_EQ(r.Word(), 8);
  EXPECT_EQ(r.Text(), u"MS Sans Serif");
  for (const Control &c : layout.controls) {
    r.Align();
    EXPECT_EQ(r.At() % 4, 0u);
    EXPECT_EQ(r.Dword(), c.style);
    EXPECT_EQ(r.Dword(), 0u);
    EXPECT_EQ(r.Word(), c.rect.x);
    EXPECT_EQ(r.Word(), c.rect.y);
    EXPECT_EQ(r.Word(), c.rect.w);
    EXPECT_EQ(r.Word(), c.rect.h);
    EXPECT_EQ(r.Word(), c.id);
    EXPECT_EQ(r.Word(), 0xFFFF);
    EXPECT_EQ(r.Word(), c.kind == ControlKind::kButton ? 0x80 : 0x82);
    EXPECT_EQ(r.Text(), Utf16(c.text));
    EXPECT_EQ(r.Word(), 0); // no creation data
  }
  EXPECT_LE(r.At(), r.Size());
  EXPECT_GT(r.At() + 4, r.Size());
  // UTF-8 in, UTF-16 out: one code unit for a letter of Latin-1, two
  // for a character past the first plane; a byte that is not UTF-8 is
  // U+FFFD.
  EXPECT_EQ(Utf16("Zo\xC3\xAB \xF0\x9F\x98\x80"), u"Zo\u00EB \U0001F600");
  EXPECT_EQ(Utf16("\xEB!\xE2\x82"), u"\uFFFD!\uFFFD\uFFFD");
}

TEST(DialogTemplateTest, CoordinatesStayWithinTheTemplatesSignedWords) {
  DialogLayout layout;
  // Too large becomes 0x7FFF and negative becomes 0: 70000 and 40000 are both cut to 32767, and -5
  // is raised to 0. The item's width of 32768 below is the first value that no longer fits.
  layout.window = {70000, -5, 40000, 10};
  Control c;
  c.rect = {65535, 0, 32768, 1};
  c.text = std::string("a\0b", 3);
  layout.controls.push_back(c);
  Reader r(DialogTemplate(layout));
  r.Dword();
  r.Dword();
  EXPECT_EQ(r.Word(), 1);
  EXPECT_EQ(r.Word(), 0x7FFF);
  EXPECT_EQ(r.Word(), 0);
  EXPECT_EQ(r.Word(), 0x7FFF);
  EXPECT_EQ(r.Word(), 10);
  // Reads without a check still have to follow the template's order to bring the cursor to the
  // next field: here menu, class, title, point size and typeface.
  r.Word();
  r.Word();
  r.Text();
  r.Word();
  r.Text();
  r.Align();
  r.Dword();
  r.Dword();
  EXPECT_EQ(r.Word(), 0x7FFF);
  r.Word();
  EXPECT_EQ(r.Word(), 0x7FFF);
  r.Word();
  r.Word();
  r.Word();
  r.Word();
  // A NUL inside a text would end it early: it shows as "?".
  EXPECT_EQ(r.Text(), u"a?b");
}

} // namespace
