/// @file
/// The styles and item ids a plug-in passes to the host's dialog builder
/// (TsItemStatic, TsItemButton, TsItemBorShade), named: the host takes the
/// platform's window styles as they are, so each is made of their bits
/// (host/window_styles.h).
#pragma once

#include <cstdint>

#include "host/window_styles.h"

namespace dialog_style {

/// A visible child window: a static text or a plain item.
inline constexpr std::uint32_t kVisibleChild =
    window_styles::kChild | window_styles::kVisible;
/// A visible button that the Enter key presses, reached with Tab.
inline constexpr std::uint32_t kDefaultButton =
    kVisibleChild | window_styles::kTabStop | window_styles::kDefaultPushButton;
/// A visible plain push button, reached with Tab: every button of a window
/// but its default one.
inline constexpr std::uint32_t kPushButton =
    kVisibleChild | window_styles::kTabStop;
/// The sunken border and shade drawn around a group of items: the border
/// item's own bit on a visible child.
inline constexpr std::uint32_t kBorderShade = kVisibleChild | 0x00008000;

/// The id of an item that reports nothing (a text, a border).
inline constexpr std::uint16_t kNoId = 0xFFFF;

} // namespace dialog_style
