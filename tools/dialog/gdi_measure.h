// Text measured by the system in a font it made (Windows only).
#pragma once

#include <windows.h>

#include <memory>

#include "tools/dialog/dialog_font.h"

namespace dialog {

// Measures in `font`, which stays the caller's.
std::unique_ptr<TextMeasure> GdiMeasure(HFONT font);

} // namespace dialog
