// The dialog template of a layout: the in-memory form the platform's
// dialog manager creates a modal dialog from (a header, then one item
// template per control, each on a four-byte boundary, texts in UTF-16).
// The window is a modal frame with a caption and a close box, in the
// platform's dialog font; the controls follow the layout's order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dialog/dialog_layout.h"

namespace dialog {

// Window styles of the dialog itself.
inline constexpr std::uint32_t kPopup = 0x80000000;
inline constexpr std::uint32_t kCaption = 0x00C00000;
inline constexpr std::uint32_t kSystemMenu = 0x00080000;
inline constexpr std::uint32_t kModalFrame = 0x80;
inline constexpr std::uint32_t kSetFont = 0x40;
inline constexpr std::uint32_t kSetForeground = 0x200;
inline constexpr std::uint32_t kDialogStyle =
    kPopup | kCaption | kSystemMenu | kModalFrame | kSetFont | kSetForeground;

// The predefined classes by their atoms.
inline constexpr std::uint16_t kButtonAtom = 0x0080;
inline constexpr std::uint16_t kStaticAtom = 0x0082;

// The platform's dialog font.
inline constexpr char16_t kDialogFont[] = u"MS Shell Dlg";
inline constexpr std::uint16_t kDialogFontPoints = 8;

// A module's 8-bit text as UTF-16.
using WideText = std::function<std::u16string(std::string_view)>;

// Each byte as the code point of the same value (ISO 8859-1).
std::u16string Latin1Text(std::string_view text);

// The template's bytes; the dialog manager wants them four-byte aligned.
std::vector<std::uint32_t> DialogTemplate(const DialogLayout &layout,
                                          const WideText &wide = Latin1Text);

} // namespace dialog
