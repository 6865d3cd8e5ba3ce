// Draws a dialog the module built as text for a terminal.
#include "tools/hosting/window_text.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "tools/hosting/terminal_text.h"

namespace hosting {
namespace {

// A map of dialog units to cells along one axis that never runs backwards.
// It starts from a plain scale and then widens the spans that are asked to
// hold a number of cells.
class Axis {
public:
  explicit Axis(std::uint32_t units_per_cell)
      : units_per_cell_(units_per_cell) {}

  // cell(to) - cell(from) >= cells, for from < to.
  void Require(std::uint32_t from, std::uint32_t to, std::uint32_t cells) {
    if (from < to) {
      points_.push_back(from);
      points_.push_back(to);
      needs_.push_back({from, to, cells});
    }
  }
  void Mark(std::uint32_t unit) { points_.push_back(unit); }

  void Solve() {
    std::sort(points_.begin(), points_.end());
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    cells_.clear();
    for (const auto p : points_) {
      cells_.push_back(p / units_per_cell_);
    }
    // Widening the span ending at `to` moves `to` and everything after
    // it, so a need met earlier (ending no later) stays met.
    std::sort(needs_.begin(), needs_.end(),
              [](const Need &a, const Need &b) { return a.to < b.to; });
    for (const auto &need : needs_) {
      const std::size_t from = Index(need.from);
      const std::size_t to = Index(need.to);
      const std::uint32_t have = cells_[to] - cells_[from];
      if (have < need.cells) {
        for (std::size_t i = to; i < cells_.size(); ++i) {
          cells_[i] += need.cells - have;
        }
      }
    }
  }

  // The cell of a unit that was marked or required.
  std::uint32_t Cell(std::uint32_t unit) const { return cells_[Index(unit)]; }

private:
  struct Need {
    std::uint32_t from, to, cells;
  };
  std::size_t Index(std::uint32_t unit) const {
    return static_cast<std::size_t>(
        std::lower_bound(points_.begin(), points_.end(), unit) -
        points_.begin());
  }

  std::uint32_t units_per_cell_;
  std::vector<std::uint32_t> points_;
  std::vector<Need> needs_;
  std::vector<std::uint32_t> cells_;
};

struct Box {
  std::uint32_t left, top, right, bottom; // units; right and bottom exclusive
  bool Contains(const Box &b) const {
    return left <= b.left && top <= b.top && b.right <= right &&
           b.bottom <= bottom;
  }
};

Box BoxOf(const tarselw::DialogItem &item) {
  return {item.x, item.y, std::uint32_t{item.x} + item.w,
          std::uint32_t{item.y} + item.h};
}

bool IsFrame(const tarselw::DialogItem &item) {
  return item.service == "TsItemBorShade";
}
bool IsButton(const tarselw::DialogItem &item) {
  return item.service == "TsItemButton";
}

// What an item shows; empty for frames and empty statics.
std::string Shown(const tarselw::DialogItem &item) {
  if (IsButton(item)) {
    return "[ " + TerminalText(item.text) + " ]";
  }
  return IsFrame(item) ? std::string() : TerminalText(item.text);
}

constexpr std::uint32_t kStaticAlignment = 0x3; // left, centre, right
constexpr std::uint32_t kCentred = 0x1;
constexpr std::uint32_t kRightAligned = 0x2;

// A grid of cells, each holding what one column shows: a character with
// its combining marks, or nothing in the second column of a wide one.
class Canvas {
public:
  Canvas(std::size_t width, std::size_t height)
      : rows_(height, std::vector<std::string>(width, " ")) {}

  // Writes safe `text` from `column` on, cut at the row's end.
  void Put(std::size_t row, std::size_t column, std::string_view text) {
    if (row >= rows_.size()) {
      return;
    }
    std::vector<std::string> &cells = rows_[row];
    std::size_t at = column;
    std::size_t last = column; // the cell a combining mark joins
    while (!text.empty()) {
      const std::size_t length = CharacterLength(text);
      const std::string_view character = text.substr(0, length);
      text.remove_prefix(length);
      const std::size_t width = DisplayWidth(character);
      if (width == 0) {
        if (last < at && last < cells.size()) {
          cells[last] += character;
        }
        continue;
      }
      if (at + width > cells.size()) {
        return;
      }
      for (std::size_t i = at; i < at + width; ++i) {
        Clear(cells, i);
      }
      cells[at] = std::string(character);
      if (width == 2) {
        cells[at + 1].clear();
      }
      last = at;
      at += width;
    }
  }
  void Frame(std::size_t left, std::size_t top, std::size_t right,
             std::size_t bottom) { // inclusive corners
    const std::string edge =
        "+" + std::string(right > left + 1 ? right - left - 1 : 0, '-') + "+";
    Put(top, left, edge);
    for (std::size_t row = top + 1; row < bottom; ++row) {
      Put(row, left, "|");
      Put(row, right, "|");
    }
    Put(bottom, left, edge);
  }
  std::vector<std::string> Lines() && {
    std::vector<std::string> lines;
    for (const auto &cells : rows_) {
      std::string line;
      for (const auto &cell : cells) {
        line += cell;
      }
      lines.push_back(std::move(line));
    }
    return lines;
  }

private:
  // The bytes of the UTF-8 character `text` starts with (safe text is
  // well-formed).
  static std::size_t CharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC0   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                                             : 4;
    return std::min(length, text.size());
  }
  // Overwriting half of a wide character blanks its other half.
  static void Clear(std::vector<std::string> &cells, std::size_t at) {
    if (cells[at].empty() && at > 0) {
      cells[at - 1] = " ";
    } else if (at + 1 < cells.size() && cells[at + 1].empty()) {
      cells[at + 1] = " ";
    }
    cells[at] = " ";
  }

  std::vector<std::vector<std::string>> rows_;
};

} // namespace

std::vector<std::string> WindowText(const tarselw::Dialog &dialog) {
  Axis columns(4);
  Axis rows(8);

  std::uint32_t width = std::max<std::uint32_t>(dialog.w, 1);
  std::uint32_t height = std::max<std::uint32_t>(dialog.h, 1);
  for (const auto &item : dialog.items) {
    const Box box = BoxOf(item);
    width = std::max(width, box.right);
    height = std::max(height, box.bottom);
  }
  columns.Mark(0);
  columns.Mark(width);
  rows.Mark(0);
  rows.Mark(height);
  const std::string title = TerminalText(dialog.title);
  // "- Title -" inside the top edge.
  columns.Require(0, width,
                  static_cast<std::uint32_t>(DisplayWidth(title)) + 4);

  for (const auto &item : dialog.items) {
    const Box box = BoxOf(item);
    columns.Mark(box.left);
    columns.Mark(box.right);
    rows.Mark(box.top);
    rows.Mark(box.bottom);
    const std::string shown = Shown(item);
    if (IsFrame(item)) {
      columns.Require(box.left, box.right, 2);
      rows.Require(box.top, box.bottom, 2);
    } else if (!shown.empty()) {
      columns.Require(box.left, box.right,
                      static_cast<std::uint32_t>(DisplayWidth(shown)));
      rows.Require(box.top, box.bottom, 1);
    }
  }
  // Texts inside a frame keep clear of its edges: a blank column on
  // either side, and rows of their own.
  for (const auto &frame : dialog.items) {
    if (!IsFrame(frame)) {
      continue;
    }
    const Box outer = BoxOf(frame);
    for (const auto &item : dialog.items) {
      const Box inner = BoxOf(item);
      if (&item == &frame || Shown(item).empty() || !outer.Contains(inner)) {
        continue;
      }
      columns.Require(outer.left, inner.left, 2);
      columns.Require(inner.right, outer.right, 2);
      rows.Require(outer.top, inner.top, 1);
      rows.Require(inner.bottom, outer.bottom, 1);
    }
  }
  columns.Solve();
  rows.Solve();

  // The client area sits inside the window's edges: one cell in.
  const std::size_t client_width = columns.Cell(width);
  const std::size_t client_height = rows.Cell(height);
  Canvas canvas(client_width + 2, client_height + 2);
  canvas.Frame(0, 0, client_width + 1, client_height + 1);
  if (!title.empty()) {
    canvas.Put(0, 2, " " + title + " ");
  }
  for (const auto &item : dialog.items) {
    if (!IsFrame(item)) {
      continue;
    }
    const Box box = BoxOf(item);
    const std::size_t left = columns.Cell(box.left) + 1;
    const std::size_t top = rows.Cell(box.top) + 1;
    const std::size_t right = columns.Cell(box.right);
    const std::size_t bottom = rows.Cell(box.bottom);
    if (right > left && bottom > top) {
      canvas.Frame(left, top, right, bottom);
    }
  }
  for (const auto &item : dialog.items) {
    const std::string shown = Shown(item);
    if (shown.empty()) {
      continue;
    }
    const Box box = BoxOf(item);
    const std::size_t left = columns.Cell(box.left);
    const std::size_t span = columns.Cell(box.right) - left;
    const std::size_t top = rows.Cell(box.top);
    const std::size_t lines = rows.Cell(box.bottom) - top;
    const std::size_t width = DisplayWidth(shown);
    std::size_t column = left;
    std::size_t row = top;
    if (IsButton(item)) {
      column += (span - width) / 2;
      row += (lines - 1) / 2;
    } else if ((item.style & kStaticAlignment) == kCentred) {
      column += (span - width) / 2;
    } else if ((item.style & kStaticAlignment) == kRightAligned) {
      column += span - width;
    }
    canvas.Put(row + 1, column + 1, shown);
  }
  return std::move(canvas).Lines();
}

tarselw::Dialog ShownDialog(tarselw::Dialog dialog, const BoardText &shown) {
  if (shown) {
    dialog.title = shown(dialog.title);
    for (tarselw::DialogItem &item : dialog.items) {
      item.text = shown(item.text);
    }
  }
  return dialog;
}

} // namespace hosting
