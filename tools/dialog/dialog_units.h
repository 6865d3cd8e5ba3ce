// Dialog units and the pixels they map to.
//
// A dialog's geometry is in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height down.  The two
// base units (the font's average width and height in pixels) map them to
// pixels as the platform does, each coordinate and each size on its own,
// rounded to the nearest pixel.
#pragma once

#include <cstdint>

namespace dialog {

struct UnitRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const UnitRect &, const UnitRect &) = default;
};

struct PixelRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  friend bool operator==(const PixelRect &, const PixelRect &) = default;
};

struct BaseUnits {
  std::int32_t x = 0, y = 0; // pixels per 4 units across, per 8 units down
  friend bool operator==(const BaseUnits &, const BaseUnits &) = default;
};


// a * b / c rounded to the nearest, halves away from zero (c > 0).
constexpr std::int32_t ScaleRounded(std::int32_t a, std::int32_t b,
                                    std::int32_t c) {
  const std::int64_t product = std::int64_t{a} * b;
  const std::int64_t half = c / 2;
  return static_cast<std::int32_t>(product >= 0 ? (product + half) / c
                                                : (product - half) / c);
}

constexpr PixelRect ToPixels(const UnitRect &r, BaseUnits units) {
  const std::int32_t left = ScaleRounded(r.x, units.x, 4);
  const std::int32_t top = ScaleRounded(r.y, units.y, 8);
  return {left, top, left + ScaleRounded(r.w, units.x, 4),
          top + ScaleRounded(r.h, units.y, 8)};
}

} // namespace dialog
