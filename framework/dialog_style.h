/// @file
/// The styles and item ids a plug-in passes to the host's dialog builder
/// (TsItemStatic, TsItemButton, TsItemBorShade), named: the host takes the
/// platform's window styles as they are.
#pragma once

#include <cstdint>

namespace dialog_style {

/// A visible child window: a static text or a plain item.
inline constexpr std::uint32_t kVisibleChild = 0x50000000;
/// A visible button that the Enter key presses, reached with Tab.
inline constexpr std::uint32_t kDefaultButton = 0x50010001;
/// A visible plain push button, reached with Tab: every button of a window
/// but its default one.
inline constexpr std::uint32_t kPushButton = 0x50010000;
/// The sunken border and shade drawn around a group of items.
inline constexpr std::uint32_t kBorderShade = 0x50008000;

/// The id of an item that reports nothing (a text, a border).
inline constexpr std::uint16_t kNoId = 0xFFFF;

} // namespace dialog_style
