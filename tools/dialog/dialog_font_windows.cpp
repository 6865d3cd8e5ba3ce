// The dialog font as the system makes it and measures it.
#include <string>

#include "tools/dialog/gdi_measure.h"

namespace dialog {
namespace {

// Only ASCII passes; every other UTF-16 unit becomes one question mark, so a surrogate pair gives
// two.
std::string Narrow(const wchar_t *text) {
  std::string out;
  for (; *text != 0; ++text) {
    out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  }
  return out;
}

class Gdi final : public TextMeasure {
public:
  // The font stays selected for the object's whole life, so Width measures with it and the metrics
  // are read just once. The font remains the caller's and must outlive this object.
  explicit Gdi(HFONT font) : dc_(::CreateCompatibleDC(nullptr)) {
    // Kept so that the destructor can take the font out of the device context before deleting it.
    old_ = ::SelectObject(dc_, font);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc_, &tm);
    height_ = tm.tmHeight;
    ascent_ = tm.tmAscent;
    average_ = tm.tmAveCharWidth;
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc_, LF_FACESIZE, face);
    family_ = Narrow(face);
  }
  ~Gdi() override {
    ::SelectObject(dc_, old_);
    ::DeleteDC(dc_);
  }
  std::int32_t Width(std::u32string_view line) const override {
    std::wstring wide;
    for (const char32_t c : line) {
      if (c >= 0x10000) {
        // Characters above U+FFFF need two UTF-16 units. U+1F600 less 0x10000 is 0xF600: its upper
        // bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
        wide.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
        wide.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        wide.push_back(static_cast<wchar_t>(c));
      }
    }
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc_, wide.data(), static_cast<int>(wide.size()),
                            &size);
    return size.cx;
  }
  std::int32_t LineHeight() const override { return height_; }
  std::int32_t Ascent() const override { return ascent_; }
  std::int32_t AverageWidth() const override { return average_; }
  std::string Family() const override { return family_; }

private:
  HDC dc_;
  HGDIOBJ old_;
  std::int32_t height_ = 0, ascent_ = 0, average_ = 0;
  std::string family_;
};

struct Loaded {
  HFONT font = nullptr;
  std::unique_ptr<TextMeasure> measure;
  std::string problem;
};

const Loaded &DialogFont() {
  static const Loaded loaded = [] {
    Loaded out;
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // A negative height asks for the em's height and not the whole cell's. For 8 points at 96 dpi
    // it is 8 * 96 / 72, rounded to 11, passed as -11.
    out.font = ::CreateFontW(
        -::MulDiv(kDialogFontPoints, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
        reinterpret_cast<const wchar_t *>(kDialogFontFaceWide));
    if (out.font == nullptr) {
      out.problem = std::string("the system made no font ") + kDialogFontFace;
      return out;
    }
    out.measure = GdiMeasure(out.font);
    // CreateFontW also succeeds for a face that is not installed and substitutes another, so the
    // name of the selected face is what tells. The measure is kept beside the problem, since it
    // matches what the system will draw.
    if (out.measure->Family() != kDialogFontFace) {
      out.problem = std::string("the dialog font ") + kDialogFontFace +
                    " is not installed: the system draws " +
                    out.measure->Family() + " instead";
    }
    return out;
  }();
  return loaded;
}

} // namespace

std::unique_ptr<TextMeasure> GdiMeasure(HFONT font) {
  return std::make_unique<Gdi>(font);
}

// Estimates serve only when no font could be made; a substituted font is still measured as it is.
const TextMeasure &DialogFontMeasure() {
  const Loaded &loaded = DialogFont();
  return loaded.measure ? *loaded.measure : EstimatedMeasure();
}

std::string DialogFontProblem() { return DialogFont().problem; }

} // namespace dialog
