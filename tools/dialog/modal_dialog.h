// A layout shown as a real modal dialog on Windows, made from its dialog
// template (dialog_template.h): Enter presses the default button, Escape
// and the close box close the dialog (Escape presses the button of id 2,
// the platform's cancel, where there is one), and pressing a button ends
// it.  What the system drew is measured once the controls are placed,
// before the dialog is seen; a window larger than the screen is cut to
// it, and one off the screen moved onto it.
#pragma once

#include <optional>

#include "tools/dialog/dialog_layout.h"
#include "tools/dialog/drawn_dialog.h"

namespace dialog {

struct ModalOptions {
  // Presses the default button (or closes a dialog without one) after
  // this many milliseconds, for a run without a person.
  std::optional<unsigned> press_after_ms;
};

// Whether this build shows real dialogs at all (Windows only).
bool ModalDialogsAvailable();
// Whether the process runs on a desktop a person sees.
bool InteractiveDesktop();

// The screen's limits at the dialog font's base units.
LayoutLimits ScreenLimits();

DrawnDialog ShowModalDialog(const DialogLayout &layout,
                            const ModalOptions &options);

} // namespace dialog
