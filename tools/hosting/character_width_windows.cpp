// The display width of one character on Windows, which has no wcwidth: a
// small table of the wide (East Asian) and the combining ranges, the
// characters a board's names are likely to hold.
#include <algorithm>
#include <iterator>

#include "tools/hosting/terminal_text.h"

namespace hosting {
namespace {

struct Range {
  char32_t first, last;
};

constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489},   {0x0591, 0x05BD}, {0x05BF, 0x05BF},
    {0x05C1, 0x05C2}, {0x05C4, 0x05C5},   {0x05C7, 0x05C7}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0670, 0x0670},   {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF}, {0x200B, 0x200F},   {0x2060, 0x2064}, {0x20D0, 0x20FF},
    {0x302A, 0x302D}, {0x3099, 0x309A},   {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

bool In(const Range *first, const Range *last, char32_t character) {
  const Range *at = std::lower_bound(
      first, last, character,
      [](const Range &range, char32_t c) { return range.last < c; });
  return at != last && at->first <= character;
}

} // namespace

int CharacterWidth(char32_t character) {
  if (character < 0x20 || (character >= 0x7F && character < 0xA0) ||
      character == 0x2028 || character == 0x2029 ||
      (character & 0xFFFE) == 0xFFFE || character > 0x10FFFF) {
    return -1;
  }
  if (In(std::begin(kCombining), std::end(kCombining), character)) {
    return 0;
  }
  return In(std::begin(kWide), std::end(kWide), character) ? 2 : 1;
}

} // namespace hosting
