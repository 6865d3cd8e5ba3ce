// Off Windows there is no dialog manager: dialogs are drawn as text or
// as pictures instead.
#include "tools/dialog/modal_dialog.h"

namespace dialog {

bool ModalDialogsAvailable() { return false; }

bool InteractiveDesktop() { return false; }

LayoutLimits ScreenLimits() { return PictureLimits(); }

DrawnDialog ShowModalDialog(const DialogLayout &layout, const ModalOptions &) {
  DrawnDialog drawn;
  drawn.notes = layout.notes;
  drawn.error = "real dialogs are shown on Windows only";
  return drawn;
}

} // namespace dialog
