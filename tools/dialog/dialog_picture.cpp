// A dialog layout drawn as SVG.
#include "tools/dialog/dialog_picture.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "tools/dialog/text_fits.h"
#include "tools/dialog/utf8.h"

namespace dialog {
namespace {

// The platform's colours as Wine draws them by default: the face of
// windows and buttons, the active caption and its text.
constexpr char kFace[] = "#f5f5f5";
// The caption is drawn in one flat colour, with the title and the close box laid over it.
constexpr char kActiveCaption[] = "#3296fa";
constexpr char kCaptionText[] = "#000000";

// UTF-8 text as XML character data: markup escaped, control characters
// (C0 and C1) and bytes that are not UTF-8 shown as "?" and U+FFFD.
std::string Xml(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    // NextCodePoint moves the position past what it read, so the bytes from here to the new
    // position are the character and can be copied unchanged.
    const std::size_t start = at;
    const char32_t c = NextCodePoint(text, at);
    switch (c) {
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '&':
      out += "&amp;";
      break;
    case '"':
      // Needed because the font's family name goes through here into a quoted attribute.
      out += "&quot;";
      break;
    case '\t':
      out += ' ';
      break;
    default:
      // XML 1.0 does not allow most C0 characters nor U+FFFE and U+FFFF even when escaped, and one
      // of them would make the whole picture unreadable. A line feed ends here too; only the tab
      // has a case of its own.
      if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFE || c == 0xFFFF) {
        out += '?';
      } else if (c == kReplacement) {
        // U+FFFD is written out in UTF-8 and the source bytes are left out, so the picture stays
        // valid UTF-8 when the text was not.
        out += "\xEF\xBF\xBD";
      } else {
        out.append(text.substr(start, at - start));
      }
    }
  }
  return out;
}

// Right and bottom lie just outside a rectangle, so the comparisons are strict: one from 0 to 10
// and one from 10 to 20 touch but do not intersect.
bool Intersect(const PixelRect &a, const PixelRect &b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}
// Shared edges count as held, so equal rectangles hold each other.
bool Holds(const PixelRect &a, const PixelRect &b) {
  return a.left <= b.left && a.top <= b.top && b.right <= a.right &&
         b.bottom <= a.bottom;
}

// The extra attributes are written into the tag as they are: they must begin with a space and be
// escaped already.
void Rect(std::ostream &out, const PixelRect &r, const char *fill,
          const char *stroke, const std::string &extra = "") {
  out << "<rect x=\"" << r.left << "\" y=\"" << r.top << "\" width=\""
      << r.Width() << "\" height=\"" << r.Height() << "\" fill=\"" << fill
      << "\" stroke=\"" << stroke << "\"" << extra << "/>\n";
}

void Line(std::ostream &out, std::int32_t x1, std::int32_t y1, std::int32_t x2,
          std::int32_t y2, const char *colour) {
  out << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2
      << "\" y2=\"" << y2 << "\" stroke=\"" << colour << "\"/>\n";
}

// A raised edge, as buttons and the close box have it.
void Raised(std::ostream &out, const PixelRect &r) {
  // Light from the upper left: white on the top and left, two darker lines on the bottom and
  // right. The right and bottom are exclusive, so the last row and column are one less. The dark
  // lines come later and win at the shared corners.
  Line(out, r.left, r.top, r.right - 1, r.top, "#ffffff");
  Line(out, r.left, r.top, r.left, r.bottom - 1, "#ffffff");
  Line(out, r.left, r.bottom - 1, r.right, r.bottom - 1, "#404040");
  Line(out, r.right - 1, r.top, r.right - 1, r.bottom, "#404040");
  Line(out, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2, "#808080");
  Line(out, r.right - 2, r.top + 1, r.right - 2, r.bottom - 1, "#808080");
}

// The number n becomes part of the clip path's id, so each control must pass a different one;
// DialogPicture passes its index. A control without lines writes nothing, not even the clip path.
void Text(std::ostream &out, std::size_t n, const Control &c,
          const PixelRect &r, const TextExtent &extent,
          const TextMeasure &font) {
  if (extent.lines.empty()) {
    return;
  }
  // A value of 1 centres the text and 2 sets it to the right; any other starts it at the left.
  // Buttons are centred whatever their style says.
  const std::uint32_t alignment = c.style & kAlignmentBits;
  const bool button = c.kind == ControlKind::kButton;
  const char *anchor = button || alignment == 1 ? "middle"
                       : alignment == 2         ? "end"
                                                : "start";
  // Must follow the same cases as the anchor above, since SVG places the text's start, middle or
  // end at this x.
  const std::int32_t x = button || alignment == 1 ? (r.left + r.right) / 2
                         : alignment == 2         ? r.right
                                                  : r.left;
  const std::int32_t height = font.LineHeight();
  // A button's text is centred in height as a block: between 10 and 34 with a height of 13 it
  // starts at (44 - 13) / 2 = 15. Text taller than the button starts above it and is clipped on
  // both sides.
  std::int32_t top = button ? (r.top + r.bottom - extent.height) / 2 : r.top;
  // The platform draws a control's text inside the control only.
  out << "<clipPath id=\"c" << n << "\"><rect x=\"" << r.left << "\" y=\""
      << r.top << "\" width=\"" << r.Width() << "\" height=\"" << r.Height()
      << "\"/></clipPath>\n<g clip-path=\"url(#c" << n << ")\">\n";
  for (const std::string &line : extent.lines) {
    if (top >= r.bottom) {
      break; // the lines below the control are not drawn
    }
    // SVG takes y as the baseline and not the top of the line, hence the ascent.
    out << "<text x=\"" << x << "\" y=\"" << top + font.Ascent()
        << "\" text-anchor=\"" << anchor << "\" xml:space=\"preserve\">"
        << Xml(line) << "</text>\n";
    top += height;
  }
  out << "</g>\n";
}

} // namespace

// One font serves for the units, the line breaks and the placing of lines, so they agree with each
// other. The viewer may draw with another font, which is why the measured family and base units
// are written into the picture.
std::string DialogPicture(const DialogLayout &layout, const TextMeasure &font) {
  const BaseUnits units = font.Units();
  const WindowFrame frame = kDialogFrame;
  // Placed at the origin because the client area is drawn later inside a group that is shifted
  // past the frame and caption.
  const PixelRect client =
      ToPixels({0, 0, layout.window.w, layout.window.h}, units);
  const std::int32_t width = client.Width() + 2 * frame.border;
  const std::int32_t height =
      client.Height() + 2 * frame.border + frame.caption;

  // Both lists run parallel to the layout's controls: the index n means the same control in all
  // three, so nothing may be skipped while filling them.
  std::vector<PixelRect> rects;
  std::vector<TextExtent> extents;
  rects.reserve(layout.controls.size());
  for (const Control &c : layout.controls) {
    rects.push_back(ToPixels(c.rect, units));
    extents.push_back(FitText(c, rects.back(), font));
  }

  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
      << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' '
      << height << "\" font-family=\"'" << kDialogFontFace
      << "', 'DejaVu Sans', sans-serif\" font-size=\"" << kDialogFontPixels
      << "px\" data-font=\"" << Xml(font.Family()) << "\" data-base-units=\""
      << units.x << ' ' << units.y << "\">\n";
  out << "<title>" << Xml(layout.title) << "</title>\n";
  // The frame, raised, and the active caption.
  Rect(out, {0, 0, width, height}, kFace, "none");
  Raised(out, {0, 0, width, height});
  // Ends one row above the client area, so a line of the frame's face colour shows between the
  // two.
  const PixelRect caption{frame.border, frame.border, width - frame.border,
                          frame.border + frame.caption - 1};
  Rect(out, caption, kActiveCaption, "none", " class=\"caption active\"");
  // The title is cut 20 pixels before the caption's right end; the close box begins at 18, which
  // leaves a gap of 2 beside a long title.
  out << "<clipPath id=\"title\"><rect x=\"" << caption.left << "\" y=\""
      << caption.top << "\" width=\"" << caption.Width() - 20 << "\" height=\""
      << caption.Height() << "\"/></clipPath>\n"
      << "<text x=\"" << caption.left + 2 << "\" y=\"" << caption.top + 13
      << "\" fill=\"" << kCaptionText
      << "\" font-weight=\"bold\" clip-path=\"url(#title)\" "
         "xml:space=\"preserve\">"
      << Xml(layout.title) << "</text>\n";
  // The close box: a small raised button with a cross.
  const PixelRect close{caption.right - 18, caption.top + 2, caption.right - 2,
                        caption.top + 16};
  Rect(out, close, kFace, "none", " class=\"close-box\"");
  Raised(out, close);
  // The cross is 8 wide in a box 16 wide, hence 4 at each side. Each diagonal is drawn twice, one
  // pixel apart, to make it thicker.
  const std::int32_t cx = close.left + 4, cy = close.top + 3;
  out << "<path d=\"M" << cx << ' ' << cy << "l7 7M" << cx + 1 << ' ' << cy
      << "l7 7M" << cx + 7 << ' ' << cy << "l-7 7M" << cx + 8 << ' ' << cy
      << "l-7 7\" stroke=\"#000000\" stroke-width=\"1\"/>\n";

  // From here on coordinates count from the client area's corner, so the controls' rectangles can
  // be used as they are.
  out << "<g transform=\"translate(" << frame.border << ' '
      << frame.border + frame.caption << ")\">\n";
  Rect(out, client, kFace, "none", " class=\"client\"");
  // Drawn from the bottom of the order up, as the platform paints them.
  for (std::size_t n = layout.controls.size(); n-- > 0;) {
    const Control &c = layout.controls[n];
    const PixelRect &r = rects[n];
    switch (c.kind) {
    case ControlKind::kFrame:
      // Dark at the top and left and light at the bottom and right, the reverse of a raised edge,
      // so the frame looks sunken. It has no fill.
      Line(out, r.left, r.top, r.right - 1, r.top, "#808080");
      Line(out, r.left, r.top, r.left, r.bottom - 1, "#808080");
      Line(out, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, "#ffffff");
      Line(out, r.right - 1, r.top, r.right - 1, r.bottom - 1, "#ffffff");
      break;
    case ControlKind::kButton:
      Rect(out, r, kFace, "none");
      // The default button gets a black outline, and its raised edge moves one pixel inwards to
      // make room for it.
      if (c.IsDefaultButton()) {
        Rect(out, {r.left, r.top, r.right, r.bottom}, "none", "#000000");
        Raised(out, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
      } else {
        Raised(out, r);
      }
      Text(out, n, c, r, extents[n], font);
      break;
    case ControlKind::kText:
      Text(out, n, c, r, extents[n], font);
      break;
    }
  }
  // The items' outlines, above everything.
  for (std::size_t n = 0; n < layout.controls.size(); ++n) {
    const Control &c = layout.controls[n];
    const bool fits = extents[n].fits;
    bool overlaps = false;
    for (std::size_t m = 0; m < rects.size() && !overlaps; ++m) {
      // Only a partial crossing counts as an overlap. A text wholly inside a frame is ordinary and
      // not marked, nor are two controls with the same rectangle.
      overlaps = m != n && Intersect(rects[n], rects[m]) &&
                 !Holds(rects[n], rects[m]) && !Holds(rects[m], rects[n]);
    }
    // Text that does not fit outranks an overlap: red for the first, orange for the second, and
    // blue when neither applies.
    const char *stroke = !fits ? "#e00000" : overlaps ? "#ff8c00" : "#6080c0";
    std::ostringstream data;
    // The item's number counts from 1, as in the layout's notes, so a note and an outline can be
    // matched. The attributes carry the measured text size for tools that read the picture.
    data << " class=\"control\" data-item=\"" << c.item + 1 << "\" data-id=\""
         << c.id << "\" data-class=\"" << c.ClassName() << "\" data-fits=\""
         << (fits ? "yes" : "no") << "\" data-text-size=\"" << extents[n].width
         << ' ' << extents[n].height
         << "\" stroke-dasharray=\"2 2\" stroke-opacity=\"0.7\"";
    Rect(out, rects[n], "none", stroke, data.str());
  }
  out << "</g>\n</svg>\n";
  return out.str();
}

} // namespace dialog
