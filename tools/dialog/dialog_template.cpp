// The in-memory dialog template of a layout.
#include "tools/dialog/dialog_template.h"

#include <algorithm>
#include <cstring>

#include "tools/dialog/dialog_font.h"
#include "tools/dialog/utf8.h"

namespace dialog {
namespace {

// Little-endian words, as the platform keeps them.
class Writer {
public:
  // Low byte first: 0x1234 is stored as 34 12. Dword keeps the same order by writing its low word
  // first.
  void Word(std::uint16_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void Dword(std::uint32_t v) {
    Word(static_cast<std::uint16_t>(v & 0xFFFF));
    Word(static_cast<std::uint16_t>(v >> 16));
  }
  // A coordinate of the template: a signed 16-bit value.
  void Short(std::int32_t v) {
    // Clamped before the cast, so 40000 is written as 32767 instead of wrapping round to -25536.
    Word(static_cast<std::uint16_t>(std::clamp<std::int32_t>(v, 0, 0x7FFF)));
  }
  void Text(const std::u16string &text) {
    for (const char16_t c : text) {
      // A zero word ends a string in the template. One inside the text would end it early, and the
      // rest would be read as the fields that follow.
      Word(static_cast<std::uint16_t>(c == 0 ? u'?' : c));
    }
    Word(0);
  }
  void AlignToDword() {
    // Counts from the start of the buffer, which matches memory because the finished template is
    // stored in 32-bit elements.
    while (bytes_.size() % 4 != 0) {
      bytes_.push_back(0);
    }
  }
  std::vector<std::uint32_t> Finish() {
    // Fills up the last element; without this the division below would drop up to three trailing
    // bytes.
    AlignToDword();
    std::vector<std::uint32_t> out(bytes_.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = std::uint32_t{bytes_[4 * i]} |
               std::uint32_t{bytes_[4 * i + 1]} << 8 |
               std::uint32_t{bytes_[4 * i + 2]} << 16 |
               std::uint32_t{bytes_[4 * i + 3]} << 24;
    }
    return out;
  }

private:
  std::vector<std::uint8_t> bytes_;
};

} // namespace

std::vector<std::uint32_t> DialogTemplate(const DialogLayout &layout) {
  Writer w;
  w.Dword(kDialogStyle);
  w.Dword(0); // extended style
  w.Word(static_cast<std::uint16_t>(
      std::min<std::size_t>(layout.controls.size(), 0xFFFF)));
  w.Short(layout.window.x);
  w.Short(layout.window.y);
  w.Short(layout.window.w);
  w.Short(layout.window.h);
  w.Word(0); // no menu
  w.Word(0); // the dialog class
  w.Text(Utf16(layout.title));
  w.Word(kDialogFontPoints);
  w.Text(kDialogFontFaceWide);
  for (std::size_t i = 0; i < layout.controls.size() && i < 0xFFFF; ++i) {
    const Control &c = layout.controls[i];
    w.AlignToDword();
    w.Dword(c.style);
    w.Dword(0); // extended style
    w.Short(c.rect.x);
    w.Short(c.rect.y);
    w.Short(c.rect.w);
    w.Short(c.rect.h);
    w.Word(c.id);
    w.Word(0xFFFF); // a predefined class by its atom
    w.Word(c.kind == ControlKind::kButton ? kButtonAtom : kStaticAtom);
    w.Text(Utf16(c.text));
    w.Word(0); // no creation data
  }
  return w.Finish();
}

} // namespace dialog
