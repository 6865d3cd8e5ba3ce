// A dialog the module built, laid out for the platform's dialog manager.
#include "tools/dialog/dialog_layout.h"

#include <algorithm>
#include <string_view>

#include "tools/dialog/dialog_font.h"
#include "tools/dialog/utf8.h"

namespace dialog {
namespace {

// The frame and the caption around a dialog's client area, in pixels.
constexpr std::int32_t kFrameWidth = 16;
constexpr std::int32_t kFrameHeight = 48;

// An item named in a note: its place, its service and a bounded prefix
// of its text.
std::string ItemName(std::size_t index, const tarselw::DialogItem &item) {
  // Bounds both the service's name and the text in bytes, so a note stays short whatever the
  // module passed. The number shown counts from 1, the index from 0.
  constexpr std::size_t kShown = 24;
  std::string name = "item " + std::to_string(index + 1) + " (" +
                     item.service.substr(0, kShown);
  if (!item.text.empty()) {
    name += ' ' +
            tarselw::QuotedText(std::string_view(item.text).substr(0, kShown));
    if (item.text.size() > kShown) {
      name += "...";
    }
  }
  return name + ")";
}

std::string Size(std::int64_t w, std::int64_t h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

class Notes {
public:
  Notes(std::vector<std::string> &notes, std::size_t max)
      : notes_(notes), max_(max) {}
  // Past the limit a note is only counted, so a dialog with a thousand odd items does not fill the
  // list with a thousand lines.
  void Add(std::string note) {
    if (notes_.size() < max_) {
      notes_.push_back(std::move(note));
    } else {
      ++left_out_;
    }
  }
  ~Notes() {
    if (left_out_ > 0) {
      notes_.push_back("and " + std::to_string(left_out_) + " more notes");
    }
  }

private:
  std::vector<std::string> &notes_;
  std::size_t max_;
  std::size_t left_out_ = 0;
};

// Any service other than the button and the frame becomes a static text, so an unknown item still
// shows.
ControlKind KindOf(const tarselw::DialogItem &item) {
  if (item.service == "TsItemButton") {
    return ControlKind::kButton;
  }
  return item.service == "TsItemBorShade" ? ControlKind::kFrame
                                          : ControlKind::kText;
}

std::uint32_t StyleOf(ControlKind kind, std::uint32_t asked, bool beneath) {
  // Only a control beneath others gets the clipping bit: the system then leaves out the areas of
  // overlapping siblings when it paints this one.
  std::uint32_t style = kChild | kVisible | (beneath ? kClipSiblings : 0);
  switch (kind) {
  case ControlKind::kText: {
    // Left, centred or right; the fourth value is no text style.
    const std::uint32_t alignment = asked & kAlignmentBits;
    return style | kStaticNoPrefix | (alignment == 3 ? 0 : alignment);
  }
  case ControlKind::kButton:
    // Of the button's type only the default mark is taken over; any other type the module asks for
    // ends as a plain push button. The tab stop is given whether asked for or not.
    return style | kTabStop |
           ((asked & kButtonTypeBits) == kDefaultPushButton ? kDefaultPushButton
                                                            : 0);
  case ControlKind::kFrame:
    return style | kStaticSunken;
  }
  return style;
}

// Shared edges count as inside, so a rectangle contains itself and two equal ones contain each
// other. The caller has to leave out the control itself and settle ties.
bool Contains(const UnitRect &outer, const UnitRect &inner) {
  return outer.x <= inner.x && outer.y <= inner.y &&
         inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Widened before the multiplication, so two large 32-bit sides do not overflow.
std::int64_t Area(const UnitRect &r) { return std::int64_t{r.w} * r.h; }

} // namespace

LayoutLimits LimitsForScreen(std::int32_t width, std::int32_t height,
                             BaseUnits units) {
  LayoutLimits limits;
  // Base units of zero or less leave both limits at 0, which avoids the division.
  if (units.x > 0 && units.y > 0) {
    // A dialog unit is a quarter of the horizontal base unit and an eighth of the vertical one.
    // For 1920 x 1080 and base units of 6 x 13 this gives 1904 * 4 / 6 = 1269 by 1032 * 8 / 13 =
    // 635.
    limits.max_width = std::max(0, (width - kFrameWidth) * 4 / units.x);
    limits.max_height = std::max(0, (height - kFrameHeight) * 8 / units.y);
  }
  return limits;
}

// The units come from the dialog font, so the first call may load it.
LayoutLimits PictureLimits() {
  return LimitsForScreen(1920, 1080, DialogFontMeasure().Units());
}

DialogLayout LayOut(const tarselw::Dialog &dialog, const LayoutLimits &limits) {
  DialogLayout layout;
  Notes notes(layout.notes, limits.max_notes);

  layout.title = Utf8Prefix(dialog.title, limits.max_text);
  if (dialog.title.size() > limits.max_text) {
    notes.Add("the title is " + std::to_string(dialog.title.size()) +
              " bytes: the first " + std::to_string(limits.max_text) +
              " are shown");
  }

  UnitRect &window = layout.window;
  window = {dialog.x, dialog.y,
            std::min<std::int32_t>(dialog.w, limits.max_width),
            std::min<std::int32_t>(dialog.h, limits.max_height)};
  if (window.w != dialog.w || window.h != dialog.h) {
    notes.Add("the window is " + Size(dialog.w, dialog.h) +
              " dialog units, larger than the screen: drawn " +
              Size(window.w, window.h));
  }
  // The size is settled before the place, because the furthest place allowed depends on the width
  // and height actually drawn.
  const UnitRect asked_place = window;
  // With a limit of 1269 and a width of 300, an x of 1200 moves back to 969. The width was cut to
  // the limit above, so the difference does not fall below 0 and a full-width window lands at 0 or
  // left of it.
  window.x = std::min(window.x, limits.max_width - window.w);
  window.y = std::min(window.y, limits.max_height - window.h);
  if (window.x != asked_place.x || window.y != asked_place.y) {
    notes.Add("the window's place (" + std::to_string(dialog.x) + ", " +
              std::to_string(dialog.y) + ") is off the screen: moved to (" +
              std::to_string(window.x) + ", " + std::to_string(window.y) + ")");
  }

  // The limit also bounds the search for surrounding controls below, which compares each control
  // with the others: 1000 of them make up to a million pairs.
  const std::size_t drawn = std::min(dialog.items.size(), limits.max_controls);
  if (drawn < dialog.items.size()) {
    notes.Add("the window has " + std::to_string(dialog.items.size()) +
              " items: the first " + std::to_string(drawn) + " are drawn");
  }
  std::vector<Control> controls;
  for (std::size_t i = 0; i < drawn; ++i) {
    const tarselw::DialogItem &item = dialog.items[i];
    // Far edges cut to the window, from which the size is worked out later: an item at x 180 with
    // a width of 50 in a window 200 wide ends at 200 and keeps 20.
    const std::int32_t right =
        std::min<std::int32_t>(item.x + item.w, window.w);
    const std::int32_t bottom =
        std::min<std::int32_t>(item.y + item.h, window.h);
    // Tested before the next check, which an item without area would also meet, since its far edge
    // equals its near one; the note would then give the wrong reason.
    if (item.w == 0 || item.h == 0) {
      notes.Add(ItemName(i, item) + " has no area (" + Size(item.w, item.h) +
                "): not drawn");
      continue;
    }
    if (item.x >= right || item.y >= bottom) {
      notes.Add(ItemName(i, item) + " at (" + std::to_string(item.x) + ", " +
                std::to_string(item.y) +
                ") lies outside the window: not drawn");
      continue;
    }
    Control control;
    // The place in the module's list is stored because the controls are reordered below and
    // skipped items leave gaps.
    control.item = i;
    control.kind = KindOf(item);
    control.id = item.id;
    control.rect = {item.x, item.y, right - item.x, bottom - item.y};
    if (control.rect.w != item.w || control.rect.h != item.h) {
      notes.Add(ItemName(i, item) + " reaches past the window's edge: cut " +
                "to " + Size(control.rect.w, control.rect.h));
    }
    // A frame draws no text, so its text is neither copied nor mentioned when it is too long.
    if (control.kind != ControlKind::kFrame) {
      control.text = Utf8Prefix(item.text, limits.max_text);
      if (item.text.size() > limits.max_text) {
        notes.Add(ItemName(i, item) + "'s text is " +
                  std::to_string(item.text.size()) + " bytes: the first " +
                  std::to_string(limits.max_text) + " are shown");
      }
    }
    // Holds the module's own style for now. The final one depends on whether the control is
    // beneath others, which is known only after all have been compared.
    control.style = item.style;
    controls.push_back(std::move(control));
  }

  // Beneath: a control that holds a smaller one, or a frame or an empty
  // text holding one as large.
  for (Control &outer : controls) {
    for (const Control &inner : controls) {
      // Containment with equal area means the same rectangle. Two buttons in one place therefore
      // both stay on top, while a frame in the same place as a button goes beneath it.
      if (&inner != &outer && Contains(outer.rect, inner.rect) &&
          (Area(inner.rect) < Area(outer.rect) ||
           outer.kind != ControlKind::kButton)) {
        outer.beneath = true;
        break;
      }
    }
  }
  // Controls in the module's order, then the ones beneath them: frames
  // above the rest, the smaller above the larger (the first created is
  // the topmost).
  std::stable_partition(controls.begin(), controls.end(),
                        [](const Control &c) { return !c.beneath; });
  const auto first_beneath =
      std::find_if(controls.begin(), controls.end(),
                   [](const Control &c) { return c.beneath; });
  // Beneath controls of a frame of area 5000, a text of 200 and a frame of 800 end as frame 800,
  // frame 5000, text 200. Equal ones keep the module's order, as the sort is stable.
  std::stable_sort(first_beneath, controls.end(),
                   [](const Control &a, const Control &b) {
                     const bool a_frame = a.kind == ControlKind::kFrame;
                     const bool b_frame = b.kind == ControlKind::kFrame;
                     if (a_frame != b_frame) {
                       return a_frame;
                     }
                     return Area(a.rect) < Area(b.rect);
                   });
  for (Control &c : controls) {
    // Replaces the module's style by the final one, so it must run once and after the marks are
    // set: a second pass would read its own result as the request.
    c.style = StyleOf(c.kind, c.style, c.beneath);
  }
  layout.controls = std::move(controls);
  return layout;
}

} // namespace dialog
