// A dialog the module built, laid out as the platform's dialog manager
// would create it: one layout that both the dialog template (Windows) and
// the picture (SVG) are made from.
//
// Every item becomes a control: static texts and frames (TsItemBorShade,
// a sunken frame) of the static class, buttons push buttons, the default
// one where the module's style asks for it.  An item that surrounds
// others (the call counter's frame) is created after them, beneath them,
// and draws only where they are not, so it never covers their texts.
//
// Absurd geometry is made drawable, each change said in a note: a window
// larger than the screen is cut to it and one placed off it moved onto it;
// items are cut at the window's edge, and those wholly outside it or
// without area are left out; only the first `max_controls` items and the
// first `max_text` bytes of a text are drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/window_styles.h"
#include "standins/tarselw/stand_in_host.h"
#include "tools/dialog/dialog_units.h"

namespace dialog {

enum class ControlKind { kText, kButton, kFrame };

// Window styles (the module's are window styles too), as the host reads
// them: host/window_styles.h names every bit once.
using window_styles::kAlignmentBits;
using window_styles::kButtonTypeBits;
using window_styles::kChild;
using window_styles::kClipSiblings;
using window_styles::kDefaultPushButton;
using window_styles::kStaticNoPrefix;
using window_styles::kStaticSunken;
using window_styles::kTabStop;
using window_styles::kVisible;

struct Control {
  std::size_t item = 0; // its place among the module's items, from 0
  ControlKind kind = ControlKind::kText;
  std::uint16_t id = 0;
  UnitRect rect;           // in the window's client area
  std::uint32_t style = 0; // the control's window style
  std::string text;
  bool beneath = false; // surrounds other controls: drawn under them

  const char *ClassName() const {
    return kind == ControlKind::kButton ? "Button" : "Static";
  }
  bool IsDefaultButton() const {
    return kind == ControlKind::kButton &&
           (style & kButtonTypeBits) == kDefaultPushButton;
  }
};

struct DialogLayout {
  std::string title;
  UnitRect window; // place on the screen and client size
  // In the order they are created: the ones beneath others come last.
  std::vector<Control> controls;
  // What was changed to make the dialog drawable, for the one who runs it.
  std::vector<std::string> notes;
};

struct LayoutLimits {
  // The screen's size in dialog units, less the window's frame and caption.
  std::int32_t max_width = 0, max_height = 0;
  std::size_t max_controls = 1000;
  std::size_t max_text = 4096;
  std::size_t max_notes = 20;
};

// Limits for a screen of `width` × `height` pixels at `units`.
LayoutLimits LimitsForScreen(std::int32_t width, std::int32_t height,
                             BaseUnits units);

// The picture's screen: 1920 × 1080 pixels at the usual base units.
LayoutLimits PictureLimits();

DialogLayout LayOut(const tarselw::Dialog &dialog, const LayoutLimits &limits);

} // namespace dialog
