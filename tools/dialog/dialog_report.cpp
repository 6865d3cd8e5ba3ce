// Drawn dialogs as JSON.
#include "tools/dialog/dialog_report.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace dialog {
namespace {

using nlohmann::json;

json Rect(const PixelRect &r) {
  return json::array({r.left, r.top, r.right, r.bottom});
}

json Dialog(const DrawnDialog &d) {
  json controls = json::array();
  for (const DrawnControl &c : d.controls) {
    char style[16];
    std::snprintf(style, sizeof style, "0x%08X",
                  static_cast<unsigned>(c.style));
    controls.push_back({{"item", c.item + 1},
                        {"class", c.class_name},
                        {"id", c.id},
                        {"text", c.text},
                        {"style", style},
                        {"units", {c.units.x, c.units.y, c.units.w, c.units.h}},
                        {"mapped", Rect(c.mapped)},
                        {"placed", Rect(c.placed)},
                        {"text_size", {c.text_width, c.text_height}},
                        {"fits", c.fits}});
  }
  json ended;
  switch (d.end) {
  case DrawnDialog::End::kButton:
    ended = {{"by", "button"}, {"id", d.button}};
    break;
  case DrawnDialog::End::kClosed:
    ended = {{"by", "close"}};
    break;
  case DrawnDialog::End::kNotShown:
    ended = {{"by", "error"}, {"error", d.error}};
    break;
  }
  return {{"title", d.title},
          {"base_units", {d.base_units.x, d.base_units.y}},
          {"font", d.font},
          {"window", Rect(d.window)},
          {"client", Rect(d.client)},
          {"controls", std::move(controls)},
          {"notes", d.notes},
          {"ended", std::move(ended)}};
}

} // namespace

nlohmann::json DrawnWindowJson(const DrawnDialog &dialog) {
  return Dialog(dialog);
}

std::string DialogReport(const std::vector<DrawnDialog> &dialogs) {
  // With no dialogs the report still has "windows", as an empty array.
  json windows = json::array();
  for (const DrawnDialog &d : dialogs) {
    windows.push_back(Dialog(d));
  }
  const json out = {{"windows", std::move(windows)}};
  // Texts that are not UTF-8 (a note quoting a module's bytes) are shown
  // with replacement characters rather than refused.
  return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace dialog
