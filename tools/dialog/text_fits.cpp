// Texts laid out in their controls as the platform draws them.
#include "tools/dialog/text_fits.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/dialog/utf8.h"

namespace dialog {
namespace {

// One line's width, tabs expanded, from `x` on.
std::int32_t LineWidth(std::u32string_view line, const TextMeasure &font,
                       std::int32_t x = 0) {
  const std::int32_t stop = std::max(1, 8 * font.AverageWidth());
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

struct Line {
  std::u32string_view text;
  std::int32_t width;
};

// Whether a line may break before text[i]: after blanks, and after a
// hyphen, where the next word starts.
bool BreaksBefore(std::u32string_view text, std::size_t i) {
  return i > 0 && i < text.size() && text[i] != U' ' &&
         (text[i - 1] == U' ' || text[i - 1] == U'-');
}

// A paragraph's lines broken at `width`, as the platform's text drawing
// breaks them: each line ends at the last break that fits, its blanks
// kept; a word longer than the line is not broken but stands alone, the
// one blank after it dropped.
void Wrap(std::u32string_view text, std::int32_t width, const TextMeasure &font,
          std::vector<Line> &lines) {
  // Bounded: every line takes at least one character.
  while (true) {
    // How many characters fit (the font has no kerning: widths add up);
    // each line costs its own characters only, so that no text makes the
    // layout slow.
    std::size_t fit = 0;
    for (std::int32_t x = 0; fit < text.size(); ++fit) {
      x = LineWidth(text.substr(fit, 1), font, x);
      if (x > width) {
        break;
      }
    }
    if (fit == text.size()) {
      lines.push_back({text, LineWidth(text, font)});
      return;
    }
    std::size_t end = fit;
    while (end > 0 && !BreaksBefore(text, end)) {
      --end;
    }
    std::size_t next = end;
    if (end == 0) {
      end = std::max<std::size_t>(fit, 1);
      while (end < text.size() && text[end] != U' ' &&
             !BreaksBefore(text, end)) {
        ++end;
      }
      next = end < text.size() && text[end] == U' ' ? end + 1 : end;
    }
    const std::u32string_view line = text.substr(0, end);
    lines.push_back({line, LineWidth(line, font)});
    text.remove_prefix(next);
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
    if (out.lines.size() < kMaxDrawnLines) {
      out.lines.push_back(Utf8(line.text));
    }
  }
  out.height = static_cast<std::int32_t>(lines.size()) * font.LineHeight();
  const std::int32_t inset = button ? kButtonTextInset : 0;
  out.fits =
      out.width + 2 * inset <= rect.Width() && out.height <= rect.Height();
  return out;
}

} // namespace dialog
