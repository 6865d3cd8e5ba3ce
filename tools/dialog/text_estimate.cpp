// Text widths estimated from a common sans-serif face's advance widths.
#include "tools/dialog/text_estimate.h"

namespace dialog {
namespace {

// Printable ASCII from the blank on; every other byte counts as a digit.
constexpr std::int16_t kWidths[95] = {
    278, 278, 355, 556, 556,  889, 667, 191, 333, 333, 389, 584, 278, 333,
    278, 278, 556, 556, 556,  556, 556, 556, 556, 556, 556, 556, 278, 278,
    584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778, 722, 278,
    500, 667, 556, 833, 722,  778, 667, 778, 722, 667, 611, 722, 667, 944,
    667, 667, 611, 278, 278,  278, 469, 556, 333, 556, 556, 500, 556, 556,
    278, 556, 556, 222, 222,  500, 222, 833, 556, 556, 556, 556, 333, 500,
    278, 556, 500, 722, 500,  500, 500, 334, 260, 334, 584};
constexpr std::int32_t kOtherWidth = 556;
constexpr std::int32_t kTabStops = 8; // a tab moves to the next of these

} // namespace

std::int32_t EstimatedWidth(std::string_view line) {
  std::int64_t thousandths = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') {
      const std::int64_t stop = std::int64_t{kWidths[0]} * kTabStops;
      thousandths = (thousandths / stop + 1) * stop;
    } else if (byte >= 0x20 && byte < 0x7F) {
      thousandths += kWidths[byte - 0x20];
    } else {
      thousandths += kOtherWidth;
    }
  }
  return static_cast<std::int32_t>((thousandths * kFontPixels + 999) / 1000);
}

} // namespace dialog
