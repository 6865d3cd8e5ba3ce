// The display width of one character from the C library's wcwidth, asked
// under the built-in UTF-8 locale whatever locale the program runs in, so
// that the width does not depend on the caller's environment.
#include <locale.h>
#include <wchar.h>

#include "tools/hosting/terminal_text.h"

namespace hosting {

int CharacterWidth(char32_t character) {
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) {
    return -1;
  }
  if (character < 0x7F) {
    return 1;
  }
  static const locale_t utf8 =
      ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 == static_cast<locale_t>(nullptr)) {
    return 1; // no table to ask: one column is the common case
  }
  const locale_t previous = ::uselocale(utf8);
  const int width = ::wcwidth(static_cast<wchar_t>(character));
  ::uselocale(previous);
  return width;
}

} // namespace hosting
