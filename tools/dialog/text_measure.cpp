// What every measure of text shares, and the estimate for a machine
// without the dialog font.
#include <array>

#include "tools/dialog/dialog_font.h"

namespace dialog {
namespace {

// Printable ASCII from the blank on, in thousandths of the em of a common
// sans-serif face; every other character counts as a digit.
constexpr std::array<std::int16_t, 95> kWidths = {
    278, 278, 355, 556, 556,  889, 667, 191, 333, 333, 389, 584, 278, 333,
    278, 278, 556, 556, 556,  556, 556, 556, 556, 556, 556, 556, 278, 278,
    584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778, 722, 278,
    500, 667, 556, 833, 722,  778, 667, 778, 722, 667, 611, 722, 667, 944,
    667, 667, 611, 278, 278,  278, 469, 556, 333, 556, 556, 500, 556, 556,
    278, 556, 556, 222, 222,  500, 222, 833, 556, 556, 556, 556, 333, 500,
    278, 556, 500, 722, 500,  500, 500, 334, 260, 334, 584};
constexpr std::int32_t kOtherWidth = 556;

class Estimate final : public TextMeasure {
public:
  std::int32_t Width(std::u32string_view line) const override {
    std::int64_t thousandths = 0;
    for (const char32_t c : line) {
      thousandths += c >= 0x20 && c < 0x7F ? kWidths[c - 0x20] : kOtherWidth;
    }
    return static_cast<std::int32_t>((thousandths * kDialogFontPixels + 999) /
                                     1000);
  }
  std::int32_t LineHeight() const override { return 13; }
  std::int32_t Ascent() const override { return 10; }
  std::int32_t AverageWidth() const override { return 5; }
  std::string Family() const override { return "(estimated)"; }
};

} // namespace

BaseUnits TextMeasure::Units() const {
  static constexpr std::u32string_view kLetters =
      U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  return {(Width(kLetters) / 26 + 1) / 2, LineHeight()};
}

const TextMeasure &EstimatedMeasure() {
  static const Estimate estimate;
  return estimate;
}

} // namespace dialog
