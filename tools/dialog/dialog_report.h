// A drawn dialog as JSON, for tests and for authors who want the numbers:
//
//   {"windows": [{"title": ..., "base_units": [x, y], "font": family,
//    "window": [left, top, right, bottom], "client": [...],
//    "controls": [{"item": 1, "class": "Button", "id": 1, "text": ...,
//                  "style": "0x50010001", "units": [x, y, w, h],
//                  "mapped": [l, t, r, b], "placed": [l, t, r, b],
//                  "text_size": [w, h], "fits": true}, ...],
//    "notes": [...], "ended": {"by": "button", "id": 1}}, ...]}
//
// Items count from 1, as in the notes; rectangles in pixels: the window
// on the screen with its frame and caption, the client area on the
// screen, the controls' in the client area; text_size as the text lies in
// its control (text_fits.h).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/dialog/drawn_dialog.h"

namespace dialog {

// One window of the report, for a document of its own.
nlohmann::json DrawnWindowJson(const DrawnDialog &dialog);

// The report of the windows a call or a session showed, in order.
std::string DialogReport(const std::vector<DrawnDialog> &dialogs);

} // namespace dialog
