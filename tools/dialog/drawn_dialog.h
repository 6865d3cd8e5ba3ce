// What the platform drew of a dialog: every control as the system placed
// it, the dialog's base units, whether each text fits its control at the
// dialog's font, and how the dialog ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/dialog/dialog_units.h"

namespace dialog {

struct DrawnControl {
  std::size_t item = 0;   // the module's item, from 0
  std::string class_name; // as the system names the control's class
  std::string text;       // UTF-8
  std::uint32_t style = 0;
  std::uint16_t id = 0;
  UnitRect units;   // the control's place in dialog units
  PixelRect mapped; // `units` mapped with the dialog's base units
  PixelRect placed; // where the system put it, in the client area
  // Its text as laid out in the dialog's font (text_fits.h): the widest
  // line, and the lines' height together.
  std::int32_t text_width = 0, text_height = 0;
  bool fits = true;
};

struct DrawnDialog {
  std::string title; // UTF-8
  BaseUnits base_units;
  std::string font; // the family its texts were measured in
  PixelRect window; // on the screen, frame and caption included
  PixelRect client; // the client area on the screen
  std::vector<DrawnControl> controls;
  std::vector<std::string> notes; // the layout's, and the platform's

  enum class End { kButton, kClosed, kNotShown };
  End end = End::kNotShown;
  std::uint16_t button = 0; // for kButton
  std::string error;        // for kNotShown
};

} // namespace dialog
