// Layouts shown as real modal dialogs through the platform's dialog
// manager, and what it drew measured.
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "tools/dialog/dialog_template.h"
#include "tools/dialog/gdi_measure.h"
#include "tools/dialog/modal_dialog.h"
#include "tools/dialog/text_fits.h"

namespace dialog {
namespace {

constexpr UINT_PTR kPressTimer = 1;

// Borrowed pointers into ShowModalDialog's frame. They reach DialogProc as the creation parameter
// and stay good because the modal call does not return before the dialog has ended.
struct Run {
  const DialogLayout *layout;
  const ModalOptions *options;
  DrawnDialog *drawn;
};

// An empty string returns early because the system call treats a length of zero as an error.
std::string Utf8(const std::wstring &wide) {
  if (wide.empty()) {
    return {};
  }
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(),
                                      static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
  if (n > 0) {
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(),
                          static_cast<int>(wide.size()), out.data(), n, nullptr,
                          nullptr);
  }
  return out;
}

std::wstring WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  // One more than the length leaves room for the NUL, which the system always writes: 5 characters
  // need a buffer of 6.
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int got = ::GetWindowTextW(window, text.data(), length + 1);
  // The announced length may exceed the real one, so the string shrinks to what was copied, which
  // also drops the NUL.
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

PixelRect FromRect(const RECT &r) { return {r.left, r.top, r.right, r.bottom}; }

// A window larger than the screen is cut to it, one off it moved onto it.
void KeepOnScreen(HWND dialog, DrawnDialog &drawn) {
  // With the origin at 0, `right` and `bottom` are also the primary screen's width and height.
  RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN),
              ::GetSystemMetrics(SM_CYSCREEN)};
  RECT r;
  ::GetWindowRect(dialog, &r);
  const LONG width = std::min(r.right - r.left, screen.right);
  const LONG height = std::min(r.bottom - r.top, screen.bottom);
  if (width != r.right - r.left || height != r.bottom - r.top) {
    drawn.notes.push_back("the window is " + std::to_string(r.right - r.left) +
                          " x " + std::to_string(r.bottom - r.top) +
                          " pixels, larger than the screen (" +
                          std::to_string(screen.right) + " x " +
                          std::to_string(screen.bottom) + "): cut to it");
  }
  // The size is cut first, so the upper bound cannot fall below 0, as std::clamp requires. On a
  // screen 1920 wide, a window 400 wide at 1700 moves to 1520.
  const LONG left = std::clamp(r.left, LONG{0}, screen.right - width);
  const LONG top = std::clamp(r.top, LONG{0}, screen.bottom - height);
  ::SetWindowPos(dialog, nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// How the system lays out a control's text in the dialog's font, and
// whether it fits (the rule of text_fits.h, measured by the system).
void MeasureText(HWND control, HFONT font, const Control &c,
                 DrawnControl &out) {
  const std::wstring text = WindowText(control);
  if (text.empty()) {
    return;
  }
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, font);
  RECT client;
  ::GetClientRect(control, &client);
  const bool button = c.kind == ControlKind::kButton;
  // A static text breaks between words at its width; a button's lines
  // are as they are.
  RECT needed{0, 0, button ? 0x7FFF : client.right, 0};
  ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS |
                  (button ? 0 : DT_WORDBREAK));
  out.text_width = needed.right;
  out.text_height = needed.bottom;
  const std::int32_t inset = button ? kButtonTextInset : 0;
  out.fits = out.text_width + 2 * inset <= client.right &&
             out.text_height <= client.bottom;
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
}

void Measure(HWND dialog, const DialogLayout &layout, DrawnDialog &drawn) {
  RECT units{0, 0, 4, 8};
  ::MapDialogRect(dialog, &units);
  drawn.base_units = {units.right, units.bottom};
  RECT window;
  ::GetWindowRect(dialog, &window);
  drawn.window = FromRect(window);
  RECT client;
  ::GetClientRect(dialog, &client);
  ::MapWindowPoints(dialog, HWND_DESKTOP, reinterpret_cast<POINT *>(&client),
                    2);
  drawn.client = FromRect(client);
  drawn.title = Utf8(WindowText(dialog));

  const auto font =
      reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
  drawn.font = GdiMeasure(font)->Family();
  // The children in the order they were created, the first on top.
  HWND child = ::GetWindow(dialog, GW_CHILD);
  for (const Control &c : layout.controls) {
    if (child == nullptr) {
      drawn.notes.push_back("the system made fewer controls than asked for");
      break;
    }
    DrawnControl out;
    out.item = c.item;
    wchar_t class_name[64] = {};
    ::GetClassNameW(child, class_name, 64);
    out.class_name = Utf8(class_name);
    out.text = Utf8(WindowText(child));
    out.style = static_cast<std::uint32_t>(::GetWindowLongW(child, GWL_STYLE));
    out.id = static_cast<std::uint16_t>(::GetDlgCtrlID(child));
    out.units = c.rect;
    // The dialog manager maps a control's place and its size each on its
    // own (so its right edge may be a pixel off the mapped right edge).
    RECT mapped{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
    ::MapDialogRect(dialog, &mapped);
    out.mapped = {mapped.left, mapped.top, mapped.left + mapped.right,
                  mapped.top + mapped.bottom};
    RECT placed;
    ::GetWindowRect(child, &placed);
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT *>(&placed),
                      2);
    out.placed = FromRect(placed);
    MeasureText(child, font, c, out);
    drawn.controls.push_back(std::move(out));
    child = ::GetWindow(child, GW_HWNDNEXT);
  }
}

// Every ending goes through here. The result 1 given to EndDialog tells a dialog that ran from the
// 0 and -1 that ShowModalDialog takes as failure.
void End(HWND dialog, DrawnDialog &drawn, DrawnDialog::End how,
         std::uint16_t button = 0) {
  drawn.end = how;
  drawn.button = button;
  ::KillTimer(dialog, kPressTimer);
  ::EndDialog(dialog, 1);
}

// A push button of the dialog.
bool IsPushButton(HWND dialog, HWND window) {
  if (window == nullptr || ::GetParent(window) != dialog) {
    return false;
  }
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  const LONG type = ::GetWindowLongW(window, GWL_STYLE) & kButtonTypeBits;
  return ::lstrcmpiW(name, L"Button") == 0 &&
         (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

// The button Enter presses: the one with the focus, else the default.
HWND EnterButton(HWND dialog) {
  if (HWND focus = ::GetFocus(); IsPushButton(dialog, focus)) {
    return focus;
  }
  const LRESULT def = ::SendMessageW(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? ::GetDlgItem(dialog, LOWORD(def))
                                    : nullptr;
}

// Where the focus starts: the default button, else the first tab stop.
HWND FirstFocus(HWND dialog, const DialogLayout &layout) {
  HWND child = ::GetWindow(dialog, GW_CHILD);
  HWND first_stop = nullptr;
  for (const Control &c : layout.controls) {
    if (child == nullptr) {
      break;
    }
    if (c.IsDefaultButton()) {
      return child;
    }
    if (first_stop == nullptr && (c.style & kTabStop) != 0) {
      first_stop = child;
    }
    child = ::GetWindow(child, GW_HWNDNEXT);
  }
  return first_stop;
}

// Once the dialog is shown: active and in front, as a modal dialog of
// the program in front comes up.
constexpr UINT kComeForward = WM_APP + 1;

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_INITDIALOG) {
    ::SetWindowLongPtrW(dialog, DWLP_USER, l);
    Run &run = *reinterpret_cast<Run *>(l);
    KeepOnScreen(dialog, *run.drawn);
    Measure(dialog, *run.layout, *run.drawn);
    if (run.options->press_after_ms) {
      ::SetTimer(dialog, kPressTimer, *run.options->press_after_ms, nullptr);
    }
    // In front before it is shown, so that its activation draws the
    // caption active.
    ::SetForegroundWindow(dialog);
    ::PostMessageW(dialog, kComeForward, 0, 0);
    if (HWND focus = FirstFocus(dialog, *run.layout)) {
      if (IsPushButton(dialog, focus)) {
        ::SendMessageW(dialog, DM_SETDEFID,
                       static_cast<WPARAM>(::GetDlgCtrlID(focus)), 0);
      }
      ::SetFocus(focus);
      return FALSE; // the focus is set
    }
    return TRUE;
  }
  auto *run = reinterpret_cast<Run *>(::GetWindowLongPtrW(dialog, DWLP_USER));
  if (run == nullptr) {
    return FALSE;
  }
  switch (message) {
  case kComeForward: {
    HWND focus = ::GetFocus();
    ::SetForegroundWindow(dialog);
    ::SetActiveWindow(dialog);
    if (focus != nullptr && ::GetParent(focus) == dialog) {
      ::SetFocus(focus);
    }
    return TRUE;
  }
  case WM_TIMER:
    if (w == kPressTimer) {
      ::KillTimer(dialog, kPressTimer);
      // As Enter would: the focused button, else the default one.
      if (HWND button = EnterButton(dialog)) {
        ::SendMessageW(button, BM_CLICK, 0, 0);
      } else {
        End(dialog, *run->drawn, DrawnDialog::End::kClosed);
      }
      return TRUE;
    }
    return FALSE;
  case WM_COMMAND:
    // Enter sends the focused or the default button's id, Escape the
    // cancel id (2) with that button's window where there is one.
    if (HIWORD(w) == BN_CLICKED && l != 0) {
      End(dialog, *run->drawn, DrawnDialog::End::kButton, LOWORD(w));
    } else if (LOWORD(w) == IDCANCEL) {
      End(dialog, *run->drawn, DrawnDialog::End::kClosed);
    }
    return TRUE;
  case WM_CLOSE:
    End(dialog, *run->drawn, DrawnDialog::End::kClosed);
    return TRUE;
  default:
    return FALSE;
  }
}

} // namespace

bool ModalDialogsAvailable() { return true; }

// A service's window station typically lacks the visible flag; a failed query also answers false.
bool InteractiveDesktop() {
  USEROBJECTFLAGS flags{};
  HWINSTA station = ::GetProcessWindowStation();
  return station != nullptr &&
         ::GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags,
                                     nullptr) &&
         (flags.dwFlags & WSF_VISIBLE) != 0;
}

LayoutLimits ScreenLimits() {
  return LimitsForScreen(::GetSystemMetrics(SM_CXSCREEN),
                         ::GetSystemMetrics(SM_CYSCREEN),
                         DialogFontMeasure().Units());
}

DrawnDialog ShowModalDialog(const DialogLayout &layout,
                            const ModalOptions &options) {
  DrawnDialog drawn;
  drawn.notes = layout.notes;
  const std::vector<std::uint32_t> bytes = DialogTemplate(layout);
  Run run{&layout, &options, &drawn};
  const INT_PTR result = ::DialogBoxIndirectParamW(
      ::GetModuleHandleW(nullptr),
      reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr, DialogProc,
      reinterpret_cast<LPARAM>(&run));
  if (result == -1 || result == 0) {
    drawn.end = DrawnDialog::End::kNotShown;
    drawn.error = "the system could not make the dialog (error " +
                  std::to_string(::GetLastError()) + ")";
  }
  return drawn;
}

} // namespace dialog
