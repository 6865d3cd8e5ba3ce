// What both platforms share: the names a code page may be given by.
#include <algorithm>
#include <cctype>
#include <string>

#include "quoting/quoting.h"
#include "tools/codepage/code_page.h"
#include "tools/codepage/converter.h"

namespace codepage {

// Reduces a code page's spellings to one stored name, which then decides in both conversions
// whether bytes pass unchanged or go through the platform's converter.
const char *const CodePage::kListed =
    "UTF-8, 437, 850, 858, 866, 1250, 1251, 1252";

std::optional<CodePage> CodePage::Named(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  // Settled before the prefix is cut, so no spelling of UTF-8 reaches the platform converters:
  // "utf8" and "cp65001" both end as "UTF-8".
  if (key == "UTF-8" || key == "UTF8" || key == "65001" || key == "CP65001") {
    return CodePage(kUtf8);
  }
  if (key.rfind("CP", 0) == 0) {
    key.erase(0, 2);
  }
  // The digit and length checks must precede Supported, whose Windows version parses the key with
  // std::stoul, which throws on non-digits. "cp437" arrives here as "437"; "0437" is refused.
  if (key.empty() || key.size() > 5 ||
      !std::all_of(key.begin(), key.end(),
                   [](unsigned char c) { return std::isdigit(c); }) ||
      key[0] == '0' || !platform::Supported(key)) {
    return std::nullopt;
  }
  return CodePage(key);
}

CodePage CodePage::Default() {
  const std::string name = platform::DefaultName();
  if (auto named = Named(name)) {
    return *named;
  }
  return CodePage(kUtf8);
}

result::Result<std::string> CodePage::ToBoard(std::string_view text) const {
  if (IsUtf8()) {
    return std::string(text);
  }
  std::string out;
  // On failure `out` may already hold the converted beginning, so it is dropped and only the error
  // returned.
  if (!platform::FromUtf8(name_, text, out)) {
    return result::Unexpected("code page " + name_ + " cannot hold \"" +
                              Bounded(text) + "\"");
  }
  return out;
}

std::string CodePage::ToTerminal(std::string_view bytes) const {
  if (IsUtf8()) {
    return std::string(bytes);
  }
  return platform::ToUtf8(name_, bytes);
}

std::string Bounded(std::string_view text) {
  constexpr std::size_t kQuoted = 80;
  return quoting::Prefix(text, kQuoted);
}

} // namespace codepage
