// The board's code page at the host program's edges.
#include "tools/ventrik-host/board_code_page.h"

#include <optional>

#include "quoting/quoting.h"

namespace ventrik_host {
namespace {

std::string Convert(const codepage::CodePage &page, std::string &text,
                    bool from_arguments) {
  // ToBoard is given UTF-8, so an argument is turned into it first; other text is taken to be
  // UTF-8 already.
  const std::string utf8 =
      from_arguments ? codepage::ArgumentAsUtf8(text) : text;
  result::Result<std::string> bytes = page.ToBoard(utf8);
  // On failure the reason is returned and `text` stays as it was; an empty answer means it was
  // converted.
  if (!bytes) {
    return std::move(bytes).error();
  }
  text = std::move(*bytes);
  return {};
}

} // namespace

void AddCodePageOption(hosting::OptionList &list, codepage::CodePage &page) {
  hosting::OptionRow row;
  row.names = "--codepage";
  row.value = "NAME";
  row.help = "The board's code page, which its names and texts are written "
             "in: " +
             std::string(codepage::CodePage::kListed) + "; " +
             codepage::CodePage::Default().Name() + " by default";
  // The row keeps a reference, so `page` has to outlive the list. It is set when the option is
  // read, so a text converted before that would use the earlier page.
  row.take = [&page](const std::string &name) -> std::string {
    const auto named = codepage::CodePage::Named(name);
    if (!named) {
      return "wants one of " + std::string(codepage::CodePage::kListed) +
             ", not " + quoting::QuotedPrefix(name);
    }
    page = *named;
    return {};
  };
  list.Add(std::move(row));
}

std::string ToBoard(const codepage::CodePage &page, tarselw::UserRecord &caller,
                    bool from_arguments) {
  // The macro becomes one guarded Convert for each text field, so the first error stops the rest.
  // The fields before it are converted by then, which leaves the record mixed. It is also a step
  // to take once: a second pass would read the board's bytes as UTF-8.
  std::string error;
#define VENTRIK_TO_BOARD(get_ord, set_ord, Field)                              \
  if (error.empty()) {                                                         \
    error = Convert(page, caller.Field, from_arguments);                       \
  }
  TS_USER_TEXT_FIELDS(VENTRIK_TO_BOARD)
#undef VENTRIK_TO_BOARD
  return error;
}

std::string ToBoard(const codepage::CodePage &page,
                    tarselw::BoardSettings &board) {
  std::string error;
#define VENTRIK_TO_BOARD(ord, Setting)                                         \
  if (error.empty()) {                                                         \
    error = Convert(page, board.Setting, true);                                \
  }
  TS_SYS_TEXT_SETTINGS(VENTRIK_TO_BOARD)
#undef VENTRIK_TO_BOARD
  return error;
}

std::string ToBoard(const codepage::CodePage &page,
                    hosting::SessionEvent &event, bool from_arguments) {
  namespace events = hosting::events;
  if (auto *call = std::get_if<events::Call>(&event.what)) {
    return ToBoard(page, call->caller, from_arguments);
  }
  // Keywords and numbers are ASCII, which every board code page keeps, so
  // a whole KEYWORD=VALUE is converted as one text.
  if (auto *set = std::get_if<events::Set>(&event.what)) {
    for (std::string &assignment : set->user) {
      if (std::string error = Convert(page, assignment, from_arguments);
          !error.empty()) {
        return error;
      }
    }
  }
  if (auto *expect = std::get_if<events::Expect>(&event.what)) {
    using Kind = hosting::Expectation::Kind;
    const Kind kind = expect->expectation.kind;
    // The test names the kinds to leave alone, so a kind added later has its text converted unless
    // it is listed here.
    if (kind != Kind::kResult && kind != Kind::kNoWindow &&
        kind != Kind::kFits) {
      return Convert(page, expect->expectation.text, from_arguments);
    }
  }
  return {};
}

hosting::BoardText Shown(const codepage::CodePage &page) {
  if (page.IsUtf8()) {
    return {};
  }
  // The page is captured by value, so the function may outlive the caller's page. For UTF-8 the
  // answer above is an empty BoardText, which users of the result have to allow for.
  return [page](std::string_view bytes) { return page.ToTerminal(bytes); };
}

} // namespace ventrik_host
