// The call counter's words about saving a count, read off a caption.
#include "tools/ventrik-host/count_saving.h"

#include "callcounter/count_not_saved.h"
#include "tools/hosting/terminal_text.h"

namespace ventrik_host {

CountSaving ReadCountSaving(const std::string &caption) {
  for (const char *words : {kCountNotSaved, kCountSavedBut}) {
    const std::size_t at = caption.find(words);
    if (at != std::string::npos) {
      const bool not_saved = words == kCountNotSaved;
      return {std::string("the count was ") +
                  (not_saved ? "not saved: " : "saved, but ") +
                  hosting::TerminalText(caption.substr(
                      at + std::char_traits<char>::length(words))),
              not_saved};
    }
  }
  return {};
}

} // namespace ventrik_host
