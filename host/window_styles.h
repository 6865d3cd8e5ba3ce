/// @file
/// The platform's window styles, bit by bit.  The host's dialog builder
/// takes a module's styles as they are, so the styles a plug-in passes
/// (framework/dialog_style.h) and the dialog the host program builds from
/// them are both made of these bits.
#pragma once

#include <cstdint>

namespace window_styles {

/// A child window, inside its dialog.
inline constexpr std::uint32_t kChild = 0x40000000;
/// Shown.
inline constexpr std::uint32_t kVisible = 0x10000000;
/// Drawn only where no sibling is.
inline constexpr std::uint32_t kClipSiblings = 0x04000000;
/// Reached with the Tab key.
inline constexpr std::uint32_t kTabStop = 0x00010000;

/// A static text's alignment: left, centre or right.
inline constexpr std::uint32_t kAlignmentBits = 0x3;
/// A static text that shows '&' as itself.
inline constexpr std::uint32_t kStaticNoPrefix = 0x80;
/// A static item with a sunken edge.
inline constexpr std::uint32_t kStaticSunken = 0x1000;
/// A button's type.
inline constexpr std::uint32_t kButtonTypeBits = 0xF;
/// The button type that the Enter key presses.
inline constexpr std::uint32_t kDefaultPushButton = 0x1;

} // namespace window_styles
