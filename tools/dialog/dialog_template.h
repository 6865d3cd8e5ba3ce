// The dialog template of a layout: the in-memory form the platform's
// dialog manager creates a modal dialog from (a header, then one item
// template per control, each on a four-byte boundary, texts in UTF-16).
// The window is a modal frame with a caption and a close box, in the
// host's dialog font; the controls follow the layout's order.
#pragma once

#include <cstdint>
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

// The template's bytes, its texts the layout's UTF-8 in UTF-16 and the
// host's dialog font (dialog_font.h); the dialog manager wants them
// four-byte aligned.
std::vector<std::uint32_t> DialogTemplate(const DialogLayout &layout);

} // namespace dialog
