// Layouts shown as real modal dialogs through the platform's dialog
// manager, and what it drew measured.
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "tools/dialog/dialog_template.h"
#include "tools/dialog/modal_dialog.h"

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

// Handed to DialogTemplate as its text converter: bytes are read in the system's ANSI code page,
// and a failed conversion gives an empty string.
std::u16string WideFromCodePage(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  // The length goes to the system as an int, so a text beyond 16,777,216 bytes is cut there rather
  // than overflowing the cast.
  const int size =
      static_cast<int>(std::min<std::size_t>(text.size(), 1 << 24));
  // The first call has no output buffer and only counts. With an explicit length no closing NUL is
  // counted or written.
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) {
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), n);
  }
  // wchar_t has 16 bits on Windows, so copying unit by unit keeps surrogate pairs whole.
  return std::u16string(wide.begin(), wide.end());
}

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

// Whether a control's text fits it at the dialog's font, and its size.
void MeasureText(HWND control, HFONT font, const Control &c,
                 DrawnControl &out) {
  const std::wstring text = WindowText(control);
  // Without a text the defaults stand: no size, and it fits.
  if (text.empty()) {
    return;
  }
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, font);
  std::size_t start = 0;
  // Each line is measured alone: "ab\ncd" gives 0 to 2, then 3 to 5, and the next start of 6 ends
  // the loop. The width kept is the widest line's, the height the sum.
  while (start <= text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) {
      end = text.size();
    }
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text.data() + start,
                            static_cast<int>(end - start), &size);
    out.text_width = std::max<std::int32_t>(out.text_width, size.cx);
    out.text_height += size.cy;
    start = end + 1;
  }
  RECT client;
  ::GetClientRect(control, &client);
  if (c.kind == ControlKind::kButton) {
    // A button's text needs an edge on both sides and 2 pixels more: with edges of 2 pixels, a
    // text of 40 needs 46.
    out.fits = out.text_width + 2 * ::GetSystemMetrics(SM_CXEDGE) + 2 <=
                   client.right &&
               out.text_height <= client.bottom;
  } else {
    // A static text wraps at its width: it fits if the wrapped lines do.
    RECT needed{0, 0, client.right, 0};
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    // Wrapping cannot break a single long word; DrawTextW then widens the rectangle, so the width
    // is tested as well as the height.
    out.fits = needed.right <= client.right && needed.bottom <= client.bottom;
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
}

// Runs after KeepOnScreen, so that the window and client rectangles recorded are the final ones.
void Measure(HWND dialog, const DialogLayout &layout, DrawnDialog &drawn) {
  // Mapping 4 units across and 8 down yields the base units themselves, for instance 6 and 13.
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
  // The children in the order they were created, the first on top.
  HWND child = ::GetWindow(dialog, GW_CHILD);
  // Controls and child windows are paired by position alone, so the template must create them in
  // the layout's order. If the children run out, those already measured are kept.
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
    // MapDialogRect scales four plain numbers, so `right` and `bottom` come back as a width and a
    // height. At a base unit of 6, x = 5 and w = 5 both map to 8, giving a right edge of 16, where
    // mapping 10 directly gives 15.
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

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_INITDIALOG) {
    ::SetWindowLongPtrW(dialog, DWLP_USER, l);
    // Stored in the window before anything else, since later messages do not carry the pointer and
    // moving the window may already send some.
    Run &run = *reinterpret_cast<Run *>(l);
    KeepOnScreen(dialog, *run.drawn);
    Measure(dialog, *run.layout, *run.drawn);
    if (run.options->press_after_ms) {
      ::SetTimer(dialog, kPressTimer, *run.options->press_after_ms, nullptr);
    }
    return TRUE; // the focus goes to the first control that takes it
  }
  auto *run = reinterpret_cast<Run *>(::GetWindowLongPtrW(dialog, DWLP_USER));
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no Run is stored yet; the
  // dialog manager handles them.
  if (run == nullptr) {
    return FALSE;
  }
  switch (message) {
  case WM_TIMER:
    // Timers repeat, so this one is stopped before the press.
    if (w == kPressTimer) {
      ::KillTimer(dialog, kPressTimer);
      const LRESULT def = ::SendMessageW(dialog, DM_GETDEFID, 0, 0);
      HWND button = HIWORD(def) == DC_HASDEFID
                        ? ::GetDlgItem(dialog, LOWORD(def))
                        : nullptr;
      // The click comes back as WM_COMMAND and ends the dialog on the same path as a person's
      // press.
      if (button != nullptr) {
        ::SendMessageW(button, BM_CLICK, 0, 0);
      } else {
        End(dialog, *run->drawn, DrawnDialog::End::kClosed);
      }
      return TRUE;
    }
    return FALSE;
  case WM_COMMAND:
    // Only a control's message carries a window handle in `l`. Escape without a button of id 2 has
    // none and closes the dialog below; Enter without a default button sends IDOK without one and
    // is ignored.
    if (HIWORD(w) == BN_CLICKED && l != 0) {
      End(dialog, *run->drawn, DrawnDialog::End::kButton, LOWORD(w));
    } else if (LOWORD(w) == IDCANCEL) {
      End(dialog, *run->drawn, DrawnDialog::End::kClosed);
    }
    return TRUE;
  // Handled here so that the close box counts as closed even where a button of id 2 exists.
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
                         ::GetSystemMetrics(SM_CYSCREEN), kUsualBaseUnits);
}

DrawnDialog ShowModalDialog(const DialogLayout &layout,
                            const ModalOptions &options) {
  DrawnDialog drawn;
  // Copied first, so the layout's notes precede those added while measuring.
  drawn.notes = layout.notes;
  // Held as 32-bit words because the system wants the template aligned to four bytes; the vector
  // must outlive the modal call.
  const std::vector<std::uint32_t> bytes =
      DialogTemplate(layout, WideFromCodePage);
  Run run{&layout, &options, &drawn};
  const INT_PTR result = ::DialogBoxIndirectParamW(
      ::GetModuleHandleW(nullptr),
      reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr, DialogProc,
      reinterpret_cast<LPARAM>(&run));
  // Overrides any ending recorded earlier, while notes and measurements already taken stay in the
  // report.
  if (result == -1 || result == 0) {
    drawn.end = DrawnDialog::End::kNotShown;
    drawn.error = "the system could not make the dialog (error " +
                  std::to_string(::GetLastError()) + ")";
  }
  return drawn;
}

} // namespace dialog
