// Draws a dialog the module built as text for a terminal.
#include "tools/hosting/window_text.h"

#include <algorithm>
#include <cstdint>

namespace ventrik_host {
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

std::string Printable(const std::string &text) {
  std::string out = text;
  for (char &c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      c = '?';
    }
  }
  return out;
}

// What an item shows; empty for frames and empty statics.
std::string Shown(const tarselw::DialogItem &item) {
  if (IsButton(item)) {
    return "[ " + Printable(item.text) + " ]";
  }
  return IsFrame(item) ? std::string() : Printable(item.text);
}

constexpr std::uint32_t kStaticAlignment = 0x3; // left, centre, right
constexpr std::uint32_t kCentred = 0x1;
constexpr std::uint32_t kRightAligned = 0x2;

class Canvas {
public:
  Canvas(std::size_t width, std::size_t height)
      : rows_(height, std::string(width, ' ')) {}

  void Put(std::size_t row, std::size_t column, const std::string &text) {
    if (row >= rows_.size()) {
      return;
    }
    std::string &line = rows_[row];
    for (std::size_t i = 0; i < text.size() && column + i < line.size(); ++i) {
      line[column + i] = text[i];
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
  std::vector<std::string> Lines() && { return std::move(rows_); }

private:
  std::vector<std::string> rows_;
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
  const std::string title = Printable(dialog.title);
  // "- Title -" inside the top edge.
  columns.Require(0, width, static_cast<std::uint32_t>(title.size()) + 4);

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
                      static_cast<std::uint32_t>(shown.size()));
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
    std::size_t column = left;
    std::size_t row = top;
    if (IsButton(item)) {
      column += (span - shown.size()) / 2;
      row += (lines - 1) / 2;
    } else if ((item.style & kStaticAlignment) == kCentred) {
      column += (span - shown.size()) / 2;
    } else if ((item.style & kStaticAlignment) == kRightAligned) {
      column += span - shown.size();
    }
    canvas.Put(row + 1, column + 1, shown);
  }
  return std::move(canvas).Lines();
}

} // namespace ventrik_host
