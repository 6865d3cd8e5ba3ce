// What "call", "session" and "probe" share: the module, the board directory and
// the board, under one spelling and with one default each, and the same rules
// for a module or a directory that cannot be used.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "result/result.h"
#include "standins/tarselw/stand_in_host.h"
#include "tools/codepage/code_page.h"
#include "tools/hosting/option_list.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/stand_in_board.h"

namespace ventrik_host {

struct BoardOptions {
  std::string module;
  // How often the module was named, as an argument and with --module.
  int module_named = 0;
  std::string directory;
  // Every board setting given, as KEYWORD=VALUE in the order given, each
  // checked when given: --system and the options of their own
  // (--system-name is SYSTEMNAME=...), so that a later one wins.
  std::vector<std::string> system;
  // From --date or --now, whichever came last; the real time if none.
  std::optional<std::uint32_t> clock;
  // The board's code page (--codepage, which call and session take).
  codepage::CodePage code_page = codepage::CodePage::Default();

  BoardOptions(); // the demo board and the module beside the program
  hosting::BoardSetup Setup() const; // the settings and the clock
};

// The module as an argument ("module", or -m/--module).
void AddModuleArgument(hosting::OptionList &list, BoardOptions &options);

// -m/--module, -d/--dir (-C), --system-name (--board), --date, --now,
// --system KEYWORD=VALUE and the board's other settings.
void AddBoardOptions(hosting::OptionList &list, BoardOptions &options);

// The module at `path` (absolute from here on, so that a bare name means
// the file here and a change of directory does not lose it), loaded; or,
// after saying why, the exit status: 3 when the file cannot be used, 1 when
// it is no module or lacks entry points.
result::Result<std::unique_ptr<hosting::PluginModule>, int>
LoadModule(const std::string &path, const std::string &command);

// Makes `directory` (when given) the current one, creating it when it is
// missing; 0, or 3 after saying why it cannot be used.
int EnterBoardDirectory(const std::string &directory,
                        const std::string &command);

} // namespace ventrik_host
