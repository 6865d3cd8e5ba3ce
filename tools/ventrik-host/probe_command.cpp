// `ventrik-host probe`: the entry points of a module, each called once.
#include <iostream>
#include <memory>
#include <optional>

#include "tools/hosting/caller_options.h"
#include "tools/hosting/demo_board.h"
#include "tools/hosting/json_output.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/probe.h"
#include "tools/ventrik-host/board_options.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/record_line.h"

namespace ventrik_host {
namespace {

// Gives the host a command that calls a module's entry points once and prints the answers, as text
// or as one JSON document. The command's option rows fill a shared ProbeOptions, which its run
// function then reads. The run loads the module, enters the board directory and lets
// hosting::RunProbe make the calls. A module that does not load or a directory that cannot be
// entered ends the run with that step's own status.
const char kCommand[] = "probe";

struct ProbeOptions {
  BoardOptions board;
  hosting::CallerOptions caller;
  bool json = false;
};

int RunProbeCommand(const ProbeOptions &options) {
  const auto loaded = LoadModule(options.board.module, kCommand);
  if (!loaded) {
    return loaded.error();
  }
  const std::unique_ptr<hosting::PluginModule> &module = *loaded;
  // The module is loaded before this step, so a relative module path is still taken from where the
  // user started.
  if (const int entered =
          EnterBoardDirectory(options.board.directory, kCommand);
      entered != 0) {
    return entered;
  }
  nlohmann::json document;
  hosting::RunProbe(*module, options.board.Setup(),
                    options.caller.Caller(1, hosting::DemoCaller()), std::cout,
                    options.json ? &document : nullptr);
  if (options.json) {
    // Read after the probe, so the line shows what the module's own run left in the record.
    const std::optional<std::string> record = RecordLine();
    // Without a record the key is still there, with the value null.
    document["record"] = record ? hosting::JsonText(*record) : nullptr;
    std::cout << hosting::JsonDocument(document);
  }
  return ToInt(ExitStatus::kDone);
}

} // namespace

Command ProbeCommand() {
  // Shared with command.run, because the options are filled in and read after this function has
  // returned.
  auto options = std::make_shared<ProbeOptions>();
  Command command;
  command.name = kCommand;
  command.summary = "Call every entry point of a module once, for one slot, "
                    "and print what each returned.";
  command.footer = "PLUGPROCESS runs too, so the call counter counts a call "
                   "in the board directory.  The board and the caller are "
                   "those of \"call\".\n\nExample:\n  ventrik-host probe "
                   "--dir scratch/board build/default/Ventrik.so";
  hosting::OptionList &list = command.options;
  AddModuleArgument(list, options->board);
  AddBoardOptions(list, options->board);
  hosting::AddCallerOptions(list, options->caller, "The caller",
                            hosting::DemoCaller());
  list.Flag("--json", options->json,
            "Write one JSON document instead: each entry point's call and "
            "answer, the windows and the caption");
  command.run = [options] { return RunProbeCommand(*options); };
  return command;
}

} // namespace ventrik_host
