// Texts laid out in their controls as the platform draws them.
#include "tools/dialog/text_fits.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/dialog/utf8.h"

namespace dialog {
namespace {

// One line's width, tabs expanded.
std::int32_t LineWidth(std::u32string_view line, const TextMeasure &font) {
  const std::int32_t stop = std::max(1, 8 * font.AverageWidth());
  std::int32_t x = 0;
  while (true) {
    const std::size_t tab = line.find(U'\t');
    x += font.Width(line.substr(0, tab));
    if (tab == std::u32string_view::npos) {
      return x;
    }
    x = (x / stop + 1) * stop;
    line.remove_prefix(tab + 1);
  }
}

std::vector<std::u32string_view> Paragraphs(std::u32string_view text) {
  std::vector<std::u32string_view> out;
  while (true) {
    const std::size_t end = text.find(U'\n');
    std::u32string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == U'\r') {
      line.remove_suffix(1);
    }
    out.push_back(line);
    if (end == std::u32string_view::npos) {
      return out;
    }
    text.remove_prefix(end + 1);
  }
}

std::u32string_view TrimEnd(std::u32string_view s) {
  while (!s.empty() && s.back() == U' ') {
    s.remove_suffix(1);
  }
  return s;
}

// The widths of a paragraph's lines broken between words at `width`.
struct Line {
  std::u32string_view text;
  std::int32_t width;
};

void Wrap(std::u32string_view text, std::int32_t width, const TextMeasure &font,
          std::vector<Line> &lines) {
  // Bounded: every line takes at least one character.
  while (true) {
    if (LineWidth(TrimEnd(text), font) <= width) {
      lines.push_back({TrimEnd(text), LineWidth(TrimEnd(text), font)});
      return;
    }
    // The longest run of whole words that fits, the blanks after it
    // going with it.
    std::size_t end = 0;
    for (std::size_t at = text.find(U' '); at != std::u32string_view::npos;
         at = text.find(U' ', at + 1)) {
      if (LineWidth(TrimEnd(text.substr(0, at)), font) > width) {
        break;
      }
      end = at;
    }
    if (end == 0 || TrimEnd(text.substr(0, end)).empty()) {
      // A word longer than the line breaks where the line ends.
      end = 1;
      while (end < text.size() &&
             LineWidth(text.substr(0, end + 1), font) <= width) {
        ++end;
      }
      lines.push_back(
          {text.substr(0, end), LineWidth(text.substr(0, end), font)});
    } else {
      const std::u32string_view line = TrimEnd(text.substr(0, end));
      lines.push_back({line, LineWidth(line, font)});
      while (end < text.size() && text[end] == U' ') {
        ++end;
      }
    }
    text.remove_prefix(end);
    if (text.empty()) {
      return;
    }
  }
}

} // namespace

TextExtent FitText(const Control &control, const PixelRect &rect,
                   const TextMeasure &font) {
  TextExtent out;
  if (control.text.empty() || control.kind == ControlKind::kFrame) {
    return out;
  }
  const std::u32string text = Utf32(control.text);
  std::vector<Line> lines;
  const bool button = control.kind == ControlKind::kButton;
  for (const std::u32string_view paragraph : Paragraphs(text)) {
    if (button) {
      lines.push_back({paragraph, LineWidth(paragraph, font)});
    } else {
      Wrap(paragraph, rect.Width(), font, lines);
    }
  }
  for (const Line &line : lines) {
    out.width = std::max(out.width, line.width);
    out.lines.push_back(Utf8(line.text));
  }
  out.height = static_cast<std::int32_t>(lines.size()) * font.LineHeight();
  const std::int32_t inset = button ? kButtonTextInset : 0;
  out.fits =
      out.width + 2 * inset <= rect.Width() && out.height <= rect.Height();
  return out;
}

} // namespace dialog
