// A dialog layout drawn as SVG.
#include "tools/dialog/dialog_picture.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "tools/dialog/text_estimate.h"

namespace dialog {
namespace {

constexpr std::int32_t kBorder = 4;   // the window's frame
constexpr std::int32_t kCaption = 22; // the caption bar
constexpr std::int32_t kButtonPadding = 6;
const char kFontFamily[] = "Tahoma, 'DejaVu Sans', Verdana, sans-serif";

// A module's 8-bit text (ISO 8859-1, as the template reads it) as XML
// character data in UTF-8; control characters become "?".
std::string Xml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Plain char may be signed; without the cast a byte such as 0xEB would be negative and fall
    // among the control characters.
    const auto byte = static_cast<unsigned char>(c);
    switch (byte) {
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
      out += "&quot;";
      break;
    default:
      if (byte < 0x20 || byte == 0x7F) {
        // XML 1.0 does not allow most of these characters even when escaped, so they are replaced.
        // Line ends are included: control texts are split by Lines beforehand, but a line break in
        // a title becomes "?".
        out += byte == '\t' ? ' ' : '?';
      } else if (byte < 0x80) {
        out += c;
      } else if (byte < 0xA0) {
        out += '?'; // C1 controls
      } else {
        // Code points 0xA0 to 0xFF take two bytes in UTF-8: 0xEB gives 0xC0 | 3 = 0xC3, then 0x80
        // | 0x2B = 0xAB.
        out += static_cast<char>(0xC0 | (byte >> 6));
        out += static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
  }
  return out;
}

// Returns at least one line, an empty one for an empty text, and a final line break adds an empty
// line: "a\r\nb\n" gives "a", "b" and "". The views point into `text`, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      return lines;
    }
    text.remove_prefix(end + 1);
  }
}

// Strict comparisons, since right and bottom are exclusive: controls that only share an edge do
// not intersect. Holds accepts shared edges instead.
bool Intersect(const PixelRect &a, const PixelRect &b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}
bool Holds(const PixelRect &a, const PixelRect &b) {
  return a.left <= b.left && a.top <= b.top && b.right <= a.right &&
         b.bottom <= a.bottom;
}

// The strings go into the tag unescaped, and `extra` must begin with a space because it follows
// the closing quote of the stroke.
void Rect(std::ostream &out, const PixelRect &r, const char *fill,
          const char *stroke, const char *extra = "") {
  out << "<rect x=\"" << r.left << "\" y=\"" << r.top << "\" width=\""
      << r.Width() << "\" height=\"" << r.Height() << "\" fill=\"" << fill
      << "\" stroke=\"" << stroke << "\"" << extra << "/>\n";
}

void Line(std::ostream &out, std::int32_t x1, std::int32_t y1, std::int32_t x2,
          std::int32_t y2, const char *colour) {
  out << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2
      << "\" y2=\"" << y2 << "\" stroke=\"" << colour << "\"/>\n";
}

void Text(std::ostream &out, const Control &c, const PixelRect &r) {
  if (c.text.empty()) {
    return;
  }
  // The alignment bits mean something only for a text; in a button's style the same low bit marks
  // the default button, so `button` is tested first. The anchor and x are chosen by the same
  // conditions and must stay in step, or the text would hang off the wrong side of its point.
  const std::uint32_t alignment = c.style & kAlignmentBits;
  const bool button = c.kind == ControlKind::kButton;
  const char *anchor = button || alignment == 1 ? "middle"
                       : alignment == 2         ? "end"
                                                : "start";
  const std::int32_t x = button || alignment == 1 ? (r.left + r.right) / 2
                         : alignment == 2         ? r.right
                                                  : r.left;
  const std::vector<std::string_view> lines = Lines(c.text);
  const std::int32_t block =
      static_cast<std::int32_t>(lines.size()) * kLinePixels;
  // SVG places text by its baseline, not its top, hence the 10 pixels added. A button centres the
  // whole block of lines vertically; a text starts at its top edge.
  std::int32_t baseline =
      button ? (r.top + r.bottom - block) / 2 + 10 : r.top + 10;
  for (const std::string_view line : lines) {
    out << "<text x=\"" << x << "\" y=\"" << baseline << "\" text-anchor=\""
        << anchor << "\" xml:space=\"preserve\">" << Xml(line) << "</text>\n";
    baseline += kLinePixels;
  }
}

} // namespace

bool TextFitsByEstimate(const Control &control, const PixelRect &rect) {
  if (control.text.empty()) {
    return true;
  }
  // Added once to the widest line, so it is the room for both sides together. A text needs no
  // padding and may even exceed its height by 2 pixels.
  const std::int32_t padding =
      control.kind == ControlKind::kButton ? kButtonPadding : 0;
  std::int32_t widest = 0;
  const std::vector<std::string_view> lines = Lines(control.text);
  for (const std::string_view line : lines) {
    widest = std::max(widest, EstimatedWidth(line));
  }
  return widest + padding <= rect.Width() &&
         static_cast<std::int32_t>(lines.size()) * kLinePixels <=
             rect.Height() + (control.kind == ControlKind::kButton ? 0 : 2);
}

std::string DialogPicture(const DialogLayout &layout, BaseUnits units) {
  const PixelRect client =
      ToPixels({0, 0, layout.window.w, layout.window.h}, units);
  // The border is counted on both sides, the caption once: a client area of 300 x 200 pixels gives
  // a picture of 308 x 230.
  const std::int32_t width = client.Width() + 2 * kBorder;
  const std::int32_t height = client.Height() + 2 * kBorder + kCaption;

  // Kept parallel to `layout.controls`: index n means the same control in both passes below.
  std::vector<PixelRect> rects;
  rects.reserve(layout.controls.size());
  for (const Control &c : layout.controls) {
    rects.push_back(ToPixels(c.rect, units));
  }

  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
      << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' '
      << height << "\" font-family=\"" << kFontFamily << "\" font-size=\""
      << kFontPixels << "\" data-base-units=\"" << units.x << ' ' << units.y
      << "\">\n";
  out << "<title>" << Xml(layout.title) << "</title>\n";
  // SVG paints later elements over earlier ones, so the window's face comes first, then the
  // caption bar, its title and the close box.
  Rect(out, {0, 0, width, height}, "#d4d0c8", "#404040");
  Rect(out,
       {kBorder - 1, kBorder - 1, width - kBorder + 1, kBorder + kCaption - 1},
       "#0a246a", "none");
  out << "<text x=\"" << kBorder + 4 << "\" y=\"" << kBorder + 15
      << "\" fill=\"white\" font-weight=\"bold\" xml:space=\"preserve\">"
      << Xml(layout.title) << "</text>\n";
  // The close box.
  Rect(out,
       {width - kBorder - 20, kBorder + 3, width - kBorder - 4, kBorder + 17},
       "#d4d0c8", "#404040");
  out << "<text x=\"" << width - kBorder - 12 << "\" y=\"" << kBorder + 15
      << "\" text-anchor=\"middle\" font-weight=\"bold\">x</text>\n";

  // From here on coordinates are those of the client area. The group shifts them by 4 and 26
  // pixels, so a control at (10, 10) appears at (14, 36) while its attributes still say 10.
  out << "<g transform=\"translate(" << kBorder << ' ' << kBorder + kCaption
      << ")\">\n";
  Rect(out, client, "#d4d0c8", "none", " class=\"client\"");
  // Drawn from the bottom of the order up, as the platform paints them.
  for (std::size_t n = layout.controls.size(); n-- > 0;) {
    const Control &c = layout.controls[n];
    const PixelRect &r = rects[n];
    switch (c.kind) {
    case ControlKind::kFrame:
      // Dark lines above and left with white ones below and right make the frame look sunken. The
      // 1 is taken off because right and bottom lie just outside the rectangle.
      Line(out, r.left, r.top, r.right - 1, r.top, "#808080");
      Line(out, r.left, r.top, r.left, r.bottom - 1, "#808080");
      Line(out, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, "#ffffff");
      Line(out, r.right - 1, r.top, r.right - 1, r.bottom - 1, "#ffffff");
      break;
    case ControlKind::kButton:
      Rect(out, r, "#d4d0c8", c.IsDefaultButton() ? "#000000" : "#808080",
           c.IsDefaultButton() ? " stroke-width=\"2\"" : "");
      Text(out, c, r);
      break;
    case ControlKind::kText:
      Text(out, c, r);
      break;
    }
  }
  // The items' outlines, above everything.
  for (std::size_t n = 0; n < layout.controls.size(); ++n) {
    const Control &c = layout.controls[n];
    const bool fits = TextFitsByEstimate(c, rects[n]);
    bool overlaps = false;
    for (std::size_t m = 0; m < rects.size() && !overlaps; ++m) {
      // Nesting is no overlap: (0, 0, 100, 100) around (10, 10, 20, 20) is left alone, while (0,
      // 0, 50, 20) and (40, 0, 90, 20) are both marked.
      overlaps = m != n && Intersect(rects[n], rects[m]) &&
                 !Holds(rects[n], rects[m]) && !Holds(rects[m], rects[n]);
    }
    // A text that does not fit takes precedence: a control with both troubles is outlined in red
    // only.
    const char *stroke = !fits ? "#e00000" : overlaps ? "#ff8c00" : "#6080c0";
    std::ostringstream data;
    data << " class=\"control\" data-item=\"" << c.item + 1 << "\" data-id=\""
         << c.id << "\" data-class=\"" << c.ClassName() << "\" data-fits=\""
         << (fits ? "yes" : "no") << "\" stroke-dasharray=\"2 2\""
         << " stroke-opacity=\"0.7\"";
    // The temporary string lives until the end of this statement, long enough for Rect to write it
    // out.
    Rect(out, rects[n], "none", stroke, data.str().c_str());
  }
  out << "</g>\n</svg>\n";
  return out.str();
}

} // namespace dialog
