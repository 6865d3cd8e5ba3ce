// The "call" subcommand: one caller calls the board, and the window the
// module greets them with is shown in the terminal.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "callcounter/record_names.h"
#include "tools/dialog/dialog_report.h"
#include "tools/hosting/caller_options.h"
#include "tools/hosting/demo_board.h"
#include "tools/hosting/json_output.h"
#include "tools/hosting/one_call.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/terminal_text.h"
#include "tools/ventrik-host/board_code_page.h"
#include "tools/ventrik-host/board_options.h"
#include "tools/ventrik-host/checked_run.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/count_saving.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"
#include "tools/ventrik-host/record_line.h"
#include "tools/ventrik-host/window_options.h"

namespace ventrik_host {
namespace {

const char kCommand[] = "call";

// The option list fills these fields when the line is read; RunCall then reads them as const. What
// stands here is what a call without options gets, such as slot 1 and text output rather than
// JSON.
struct CallOptions {
  BoardOptions board;
  std::uint16_t slot = 1;
  hosting::CallerOptions caller;
  bool no_wait = false;
  bool trace = false;
  WindowOptions window;
  bool json = false;
  bool checked = false;
};

// How the caller left each window, and what the module answered.
nlohmann::json Answers(const std::vector<hosting::WindowAnswer> &answers) {
  nlohmann::json out = nlohmann::json::array();
  for (const hosting::WindowAnswer &answer : answers) {
    // The outer braces hold one key and value pair, so this is an object and not an array. Each
    // entry then has either "button" and "plugbutton" or "closed", never both; a button 1 that
    // PLUGBUTTON answered with 0 gives plugdialog, button 1 and plugbutton 0.
    nlohmann::json one = {{"plugdialog", answer.dialog}};
    if (answer.button) {
      one["button"] = answer.end.button;
      one["plugbutton"] = *answer.button;
    } else {
      one["closed"] = true;
    }
    out.push_back(std::move(one));
  }
  return out;
}

// Everything that can be refused as bad usage is looked at before the board directory is entered,
// since entering it may create it. The results are gathered while the module runs and are mostly
// written afterwards.
int RunCall(const CallOptions &options) {
  if (options.board.module_named > 1) {
    return Fail(ExitStatus::kBadUsage, kCommand,
                "the module is named twice, as an argument and with "
                "--module: name one");
  }
  std::string module_path = options.board.module;
  // In the parent, RunChecked comes back with an error even when the child did well: the error is
  // the child's exit status, possibly 0, and the command ends with it. Only the child goes on from
  // here, with the copy's path in place of the module's.
  if (options.checked) {
    const auto copy = RunChecked(kCommand, module_path);
    if (!copy) {
      return copy.error();
    }
    module_path = *copy;
  }
  hosting::CallSetup setup;
  setup.slot = options.slot;
  setup.caller = options.caller.Caller(options.slot, hosting::DemoCaller());
  setup.board = options.board.Setup();
  const codepage::CodePage &page = options.board.code_page;
  // Both conversions have run before the loop looks at the first text. An empty text means no
  // error; of two errors only the caller's is told.
  for (const std::string &error : {ToBoard(page, setup.caller, true),
                                   ToBoard(page, setup.board.settings)}) {
    if (!error.empty()) {
      return Fail(ExitStatus::kBadUsage, kCommand, error);
    }
  }
  const hosting::BoardText shown = Shown(page);
  // Shown may give an empty function, and then the bytes pass through as they are. Calling it
  // without this test would throw.
  auto as_text = [&shown](const std::string &bytes) {
    return shown ? shown(bytes) : bytes;
  };

  // Loaded before the board directory is entered, because a relative module path is meant from the
  // directory the program was started in.
  const auto loaded = LoadModule(module_path, kCommand);
  if (!loaded) {
    return loaded.error();
  }
  const std::unique_ptr<hosting::PluginModule> &module = *loaded;
  if (!options.json) {
    std::cout << "module " << hosting::TerminalText(module->Path()) << '\n';
  }
  nlohmann::json calls = nlohmann::json::array();
  nlohmann::json json_windows = nlohmann::json::array();
  if (options.trace) {
    // The lambda holds references to locals of RunCall, so it must not be called once RunCall has
    // returned. Text lines go to stderr, which leaves stdout to the window; with --json they are
    // kept for the document instead.
    setup.trace = [&](const tarselw::ServiceCall &call) {
      if (options.json) {
        calls.push_back(hosting::JsonServiceCall(call));
      } else {
        std::cerr << "  " << hosting::TerminalText(as_text(call.Text()))
                  << '\n';
      }
    };
  }
  WindowShower windows(options.window, options.no_wait);
  if (options.json) {
    windows.Quiet();
  }
  // Asked before EnterBoardDirectory, so that unusable window options do not leave a newly made
  // directory behind.
  if (const std::string problem = windows.Problem(); !problem.empty()) {
    return Fail(ExitStatus::kBadUsage, kCommand, problem);
  }
  if (const int entered =
          EnterBoardDirectory(options.board.directory, kCommand);
      entered != 0) {
    return entered;
  }

  // Under --checked, a fault from here on is reported as one in "the call"; in an ordinary run
  // this does nothing.
  CheckedEventBegins("the call");
  const hosting::CallOutcome outcome =
      hosting::RunOneCall(*module, setup, [&](const tarselw::Dialog &bytes) {
        // The dialog is converted once, and both the JSON entry and the drawing use the converted
        // one. What Show returns goes back to RunOneCall as the way the caller left the window.
        const tarselw::Dialog dialog = hosting::ShownDialog(bytes, shown);
        if (options.json) {
          json_windows.push_back(hosting::JsonWindow(dialog));
        }
        return windows.Show(dialog, std::cout);
      });
  for (const hosting::WindowAnswer &answer : outcome.answers) {
    if (options.json) {
      break;
    }
    if (answer.button) {
      std::cout << "The caller pressed the button " << answer.end.button
                << "; PLUGBUTTON answered " << *answer.button << ", ";
    } else {
      std::cout << "The caller closed the window; ";
    }
    std::cout << "PLUGDIALOG answered " << answer.dialog << ".\n";
  }
  // A failure to finish the windows does not end the command here: the record and the document are
  // still written, and the status is kept for the return at the end.
  int written = 0;
  if (const std::string problem = windows.Finish(); !problem.empty()) {
    written = Fail(ExitStatus::kUnusableFile, kCommand, problem);
  }

  // Read only after the call, so that it holds what the call left in the record.
  std::optional<std::string> record = RecordLine();
  if (record) {
    record = as_text(*record);
  }
  if (options.json) {
    // Windows and drawings are paired by position, and either list may be the shorter. With two
    // windows and one drawing, only the first window gets a "drawn" key.
    for (std::size_t i = 0;
         i < json_windows.size() && i < windows.Drawn().size(); ++i) {
      json_windows[i]["drawn"] = dialog::DrawnWindowJson(windows.Drawn()[i]);
    }
    // The list of pairs becomes one object. "fields_changed" compares the caller as handed in,
    // already in the board's code page, with the caller after the call; "record" is null when
    // there is none. json_windows is moved from and must not be used below.
    nlohmann::json document = {
        {"module", hosting::JsonText(module->Path())},
        {"line", options.slot},
        {"type", outcome.type},
        {"result", outcome.process},
        {"windows", std::move(json_windows)},
        {"answers", Answers(outcome.answers)},
        {"caption", hosting::JsonText(as_text(outcome.caption))},
        {"fields_changed",
         hosting::JsonFieldsChanged(setup.caller, outcome.caller)},
        {"record", record ? hosting::JsonText(*record) : nullptr}};
    // The key is there only with --trace, so an empty list means that tracing was on and no
    // service was called.
    if (options.trace) {
      document["calls"] = std::move(calls);
    }
    std::cout << hosting::JsonDocument(document);
  } else {
    // This is a remark on stderr and does not change the exit status by itself.
    if (!outcome.window_shown) {
      std::cerr << "ventrik-host call: the module showed no window\n";
    }
    if (record) {
      std::cout << record_names::kRecord
                << " now holds: " << hosting::TerminalText(*record) << '\n';
    }
  }
  // Judged from the caption's own bytes, not from the converted text. It is done in both output
  // modes, and its message goes to stderr so that a JSON document on stdout stays whole.
  const CountSaving saving = ReadCountSaving(outcome.caption);
  if (!saving.said.empty()) {
    std::cerr << "ventrik-host call: " << saving.said << '\n';
  }
  // A count that was not saved outranks a window that could not be written: if both happen, the
  // status is kCountNotSaved.
  return saving.not_saved ? ToInt(ExitStatus::kCountNotSaved) : written;
}

} // namespace

Command CallCommand() {
  // The options are shared with the run function because they are registered here, filled later
  // and read later still, long after this function has returned.
  auto options = std::make_shared<CallOptions>();
  Command command;
  command.name = kCommand;
  command.summary = "Run one call: a caller calls the board and the module "
                    "greets them with its window.  Start here.";
  command.footer =
      std::string("The module counts the call in ") + record_names::kRecord +
      " in the board directory "
      "and builds a window, which is drawn here as text.  On a terminal "
      "Enter presses the window's button; otherwise the window is printed "
      "and the program ends.  Without caller options the caller is the "
      "demo caller Dana K Ryder (handle dryder); with any of them, the "
      "parts not given are empty.\n\n"
      "Example:\n  ventrik-host call --dir scratch/board --first Ann --last "
      "Lee";
  hosting::OptionList &list = command.options;
  AddModuleArgument(list, options->board);
  AddBoardOptions(list, options->board);
  // The range is that of the 16-bit field. Slot 300 is accepted, but as 300 is 256 + 44, a
  // caller's record holds 44.
  list.Number("--slot,--line", options->slot, 0, 65535,
              "The slot (line) number; a caller's record keeps its low 8 "
              "bits");
  list.Flag("--no-wait", options->no_wait,
            "Print the window and end, even on a terminal");
  list.Flag("--trace", options->trace,
            "Print every host service the module calls (to stderr)");
  AddWindowOptions(list, options->window);
  list.Flag("--checked", options->checked,
            "Run the module's instrumented copy (NAME.checked.so beside it, "
            "which ventrik_add_plugin builds with AddressSanitizer and "
            "UBSan) in a child process with the sanitizers' runtimes "
            "loaded; a fault they find fails the call");
  list.Flag("--json", options->json,
            "Write one JSON document of the call instead: the windows, the "
            "caption, the fields the module changed, the record and, with "
            "--trace, the service calls (texts that are no UTF-8 as "
            "{\"hex\": ...})");
  hosting::AddCallerOptions(list, options->caller, "The caller",
                            hosting::DemoCaller());
  AddCodePageOption(list, options->board.code_page);
  command.run = [options] { return RunCall(*options); };
  return command;
}

} // namespace ventrik_host
