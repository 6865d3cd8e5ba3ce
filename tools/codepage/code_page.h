// A board's code page: the bytes its names and texts are written in.
//
// What the host program is given (arguments, script lines) is text for a
// person; what reaches the module is bytes in the board's code page.
// CodePage converts at those two edges, with the platform's own
// converters (iconv; MultiByteToWideChar and WideCharToMultiByte on
// Windows):
//   - ToBoard: UTF-8 text into the code page; a character the code page
//     cannot hold is refused, and the error names the text;
//   - ToTerminal: the code page's bytes as UTF-8, for the window, the
//     trace and any other output.  A byte that means nothing in the code
//     page is kept as it is, so that TerminalText shows it escaped.
// UTF-8 itself passes both ways unchanged: a board in UTF-8 gets the bytes
// it is given, well-formed or not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "result/result.h"

namespace codepage {

class CodePage {
public:
  // "UTF-8" (also "utf8", "65001") or a code page's number ("437", "850",
  // "858", "866", "1250", "1251", "1252", also written "CP437"); nullopt
  // for a name this platform has no converter for.
  static std::optional<CodePage> Named(std::string_view name);
  // UTF-8 on Linux; the system's ANSI code page on Windows.
  static CodePage Default();

  // "UTF-8", or the code page's number.
  const std::string &Name() const noexcept { return name_; }
  bool IsUtf8() const noexcept { return name_ == kUtf8; }

  // `text` (UTF-8) in this code page; or, when some character of it has
  // no place in the code page (or `text` is no UTF-8), why, naming a
  // bounded prefix of the text.
  result::Result<std::string> ToBoard(std::string_view text) const;
  // `bytes` of this code page as UTF-8.
  std::string ToTerminal(std::string_view bytes) const;

  // The names --codepage lists in its help.
  static const char *const kListed;

private:
  static constexpr const char *kUtf8 = "UTF-8";
  explicit CodePage(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

// A command-line argument as UTF-8: as it is on Linux; on Windows, where
// the C runtime hands the arguments over in the ANSI code page, converted
// from it.
std::string ArgumentAsUtf8(std::string_view argument);

} // namespace codepage
