// What "call", "session" and "probe" share: the module, the board directory and
// the board, under one spelling and with one default each, and the same rules
// for a module or a directory that cannot be used.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"
#include "tools/codepage/code_page.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/stand_in_board.h"

namespace ventrik_host {

struct BoardOptions {
  std::string module;
  std::string directory;
  std::string system_name, time_zone, credit_card;
  std::uint16_t page_from = 0, page_to = 0;
  unsigned adult_age = 0;
  // From --date or --now, whichever came last; the real time if none.
  std::optional<std::uint32_t> clock;
  // --system KEYWORD=VALUE, each checked when given, applied after the
  // settings of their own options.
  std::vector<std::string> system;
  // The board's code page (--codepage, which call and session take).
  codepage::CodePage code_page = codepage::CodePage::Default();

  BoardOptions(); // the demo board and the module beside the program
  tarselw::BoardSettings Settings() const;
  hosting::BoardSetup Setup() const; // the settings and the clock
};

// -m/--module, -d/--dir (-C), --system-name (--board), --date, --now,
// --system KEYWORD=VALUE and the board's other settings.
void AddBoardOptions(CLI::App &sub, BoardOptions &options);

// The module at `path` (absolute from here on, so that a bare name means
// the file here and a change of directory does not lose it), loaded; null
// after saying why, with `status` set: 3 when the file cannot be used, 1
// when it is no module or lacks entry points.
std::unique_ptr<hosting::PluginModule>
LoadModule(const std::string &path, const std::string &command, int &status);

// Makes `directory` (when given) the current one, creating it when it is
// missing; 0, or 3 after saying why it cannot be used.
int EnterBoardDirectory(const std::string &directory,
                        const std::string &command);

} // namespace ventrik_host
