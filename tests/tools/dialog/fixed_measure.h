// A font of one advance for every character, for tests of layout rules
// that do not depend on a face.
#pragma once

#include "tools/dialog/dialog_font.h"

namespace dialog_test {

class FixedMeasure final : public dialog::TextMeasure {
public:
  // Base units of `advance` x `height`.
  FixedMeasure(std::int32_t advance, std::int32_t height)
      : advance_(advance), height_(height) {}
  std::int32_t Width(std::u32string_view line) const override {
    return advance_ * static_cast<std::int32_t>(line.size());
  }
  std::int32_t LineHeight() const override { return height_; }
  std::int32_t Ascent() const override { return height_ - 2; }
  std::int32_t AverageWidth() const override { return advance_; }
  std::string Family() const override { return "Fixed"; }

private:
  std::int32_t advance_, height_;
};

} // namespace dialog_test
