// The "session" subcommand: several callers on several lines, from a script
// file and the command line, with the broadcasts a host sends.
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "result/result.h"
#include "tools/hosting/json_output.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/session.h"
#include "tools/hosting/session_script.h"
#include "tools/ventrik-host/board_code_page.h"
#include "tools/ventrik-host/board_options.h"
#include "tools/ventrik-host/checked_run.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/count_saving.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"
#include "tools/ventrik-host/named_file.h"
#include "tools/ventrik-host/record_line.h"
#include "tools/ventrik-host/window_options.h"

namespace ventrik_host {
namespace {

// Plays a script of callers and events against one module and turns the outcome into an exit
// status. Events from the script, then from the command line, pass through one check and gather in
// one list before the module is loaded, so a bad event ends the command before any session starts.
// The run then enters the board directory, hands hosting::RunSession the list with callbacks for
// windows, captions and the JSON document, and weighs what came back. The command's rows write
// into the same SessionArgs that the run reads.
const char kCommand[] = "session";

// Every object keeps a list of every other caller, so a session's memory
// grows with the square of the callers on at once: about 190 MB at 1,000,
// 760 MB at 2,000.
constexpr unsigned kDefaultMaxLines = 1000;
// The upper end of what --max-lines accepts, as the default is only where it starts.
constexpr unsigned kMostMaxLines = 2000;

struct SessionArgs {
  BoardOptions board;
  std::string script;
  std::vector<std::string> events;
  bool trace = false;
  bool json = false;
  bool strict = false;
  WindowOptions window;
  unsigned max_lines = kDefaultMaxLines;
  bool checked = false;
};

int RunSessionCommand(const SessionArgs &args) {
  if (args.script.empty() && args.events.empty()) {
    return Fail(ExitStatus::kBadUsage, kCommand,
                "nothing to run: name a script (- for standard input) or "
                "give events with -e");
  }
  // Before the script is read: the child reads it (standard input too).
  std::string module_path = args.board.module;
  if (args.checked) {
    // The error side holds a status to end with, not a message: the process that does not play the
    // session itself returns here. Otherwise the result is the path of the copy to load, and the
    // run goes on with that in place of the path the user gave.
    const auto copy = RunChecked(kCommand, module_path);
    if (!copy) {
      return copy.error();
    }
    module_path = *copy;
  }
  const codepage::CodePage &page = args.board.code_page;
  // Each event is checked as it is read, so that a fault stops the reading
  // at its line.
  hosting::EventOrder order(args.max_lines);
  std::vector<hosting::SessionEvent> events;
  // Takes the event by value because ToBoard may change it and the list then keeps it. The order
  // matters: the text is fitted to the board's code page first, the sequence is checked next, and
  // an event is stored only when both accept it. The caller must have set event.where, since the
  // message begins with it.
  auto take = [&](hosting::SessionEvent event,
                  bool from_arguments) -> result::Result<void> {
    if (const std::string why = ToBoard(page, event, from_arguments);
        !why.empty()) {
      return result::Unexpected(event.where + ": " + why);
    }
    if (auto taken = order.Take(event); !taken) {
      return taken;
    }
    events.push_back(std::move(event));
    return {};
  };
  // Reads until the end or the first fault. Next has three answers: an error, an empty optional
  // for the end of the script, or an event, which goes to take at once so that a fault is reported
  // before later lines are read.
  auto read = [&](std::istream &in,
                  const std::string &source) -> result::Result<void> {
    hosting::ScriptReader reader(in, source);
    for (;;) {
      auto next = reader.Next();
      if (!next) {
        return result::Unexpected(std::move(next).error());
      }
      if (!*next) {
        return {};
      }
      if (auto taken = take(std::move(**next), false); !taken) {
        return taken;
      }
    }
  };
  if (!args.script.empty()) {
    result::Result<void> script;
    if (args.script == "-") {
      script = read(std::cin, "<stdin>");
    } else {
      // A script that cannot be read ends with kUnusableFile, while one that reads but holds a bad
      // event ends with kBadUsage below.
      if (const std::string why = UnusableFile(args.script); !why.empty()) {
        return Fail(ExitStatus::kUnusableFile, kCommand, "no script: " + why);
      }
      // Binary mode hands the reader the bytes as they are; text mode on Windows would change line
      // ends and stop at a Ctrl-Z.
      std::ifstream in(args.script, std::ios::binary);
      if (!in) {
        return Fail(ExitStatus::kUnusableFile, kCommand,
                    "cannot read the script " + args.script);
      }
      script = read(in, args.script);
    }
    if (!script) {
      return Fail(ExitStatus::kBadUsage, kCommand, script.error());
    }
  }
  for (std::size_t i = 0; i < args.events.size(); ++i) {
    auto parsed = hosting::ParseEvent(args.events[i]);
    // Counted from 1 over the arguments as given, so the second -e is "--event 2" even if the
    // first held no event.
    const std::string where = "--event " + std::to_string(i + 1);
    if (!parsed) {
      return Fail(ExitStatus::kBadUsage, kCommand,
                  where + ": " + parsed.error());
    }
    // An argument may parse and yet hold no event; it is passed over. The position is set before
    // take, which needs it for its message.
    if (*parsed) {
      (*parsed)->where = where;
      if (auto taken = take(std::move(**parsed), true); !taken) {
        return Fail(ExitStatus::kBadUsage, kCommand, taken.error());
      }
    }
  }

  // Uses module_path and not args.board.module, which in a checked run would still name the plain
  // module.
  const auto loaded = LoadModule(module_path, kCommand);
  if (!loaded) {
    return loaded.error();
  }
  const std::unique_ptr<hosting::PluginModule> &module = *loaded;
  // A session draws its windows as text without waiting for Enter.
  WindowShower windows(args.window, false, false);
  // Standard output must hold nothing but the JSON document, so the windows are silenced before
  // they are used.
  if (args.json) {
    windows.Quiet();
  }
  if (const std::string problem = windows.Problem(); !problem.empty()) {
    return Fail(ExitStatus::kBadUsage, kCommand, problem);
  }
  // Comes after the script and the module are opened, so that relative paths to both are taken
  // from where the user started.
  if (const int entered = EnterBoardDirectory(args.board.directory, kCommand);
      entered != 0) {
    return entered;
  }
  hosting::SessionOptions options;
  options.show = [&](std::uint16_t, const tarselw::Dialog &window) {
    return windows.Show(window, std::cout);
  };
  options.trace = args.trace;
  // Tells the checked run which event is about to play, so that a fault found during it can be put
  // down to that script line.
  options.before_event = [](const hosting::SessionEvent &event) {
    CheckedEventBegins(event.where);
  };
  options.json = args.json;
  options.board = args.board.Setup();
  if (const std::string why = ToBoard(page, options.board.settings);
      !why.empty()) {
    return Fail(ExitStatus::kBadUsage, kCommand, why);
  }
  options.shown = Shown(page);
  // The call counter says on the slot's caption when a count was not
  // saved, or was saved but something should be known; the session says
  // so in its place, as "call" does, and its status too.
  bool count_not_saved = false;
  options.after_process = [&](std::uint16_t line, const std::string &caption) {
    const CountSaving saving = ReadCountSaving(caption);
    // In JSON the caption says it, as it is.
    if (!saving.said.empty() && !args.json) {
      std::cout << "line " << line << ": " << saving.said << '\n';
    }
    // Once set it stays set: one count not saved among many calls is enough for the status. It is
    // noted in JSON mode too, where the message is left out.
    count_not_saved = count_not_saved || saving.not_saved;
  };
  options.complete_json = [](nlohmann::json &document) {
    // RecordLine takes no path, so this relies on the board directory having been entered. No
    // record gives null, not a missing key.
    const std::optional<std::string> record = RecordLine();
    document["record"] = record ? hosting::JsonText(*record) : nullptr;
  };
  options.strict = args.strict;
  const auto played = hosting::RunSession(*module, events, options, std::cout);
  int written = 0;
  // Finished even when the session was stopped, and its problem is only kept for now: the statuses
  // below come first. A failed expectation together with a problem here prints both messages and
  // ends with kFailed.
  if (const std::string problem = windows.Finish(); !problem.empty()) {
    written = Fail(ExitStatus::kUnusableFile, kCommand, problem);
  }
  if (!played) {
    return Fail(ExitStatus::kBadUsage, kCommand, played.error());
  }
  const hosting::SessionResult &result = *played;
  if (result.failed > 0 || result.unfit > 0) {
    // With 2 of 5 expectations failed and 1 layout fault this reads "2 of 5 expectations failed; 1
    // fault of the windows' layouts (--strict)". The "; " is left out when only layouts failed.
    std::string failed;
    if (result.failed > 0) {
      failed = std::to_string(result.failed) + " of " +
               std::to_string(result.expectations) + " expectations failed";
    }
    if (result.unfit > 0) {
      failed += (failed.empty() ? "" : "; ") + std::to_string(result.unfit) +
                (result.unfit == 1 ? " fault" : " faults") +
                " of the windows' layouts (--strict)";
    }
    return Fail(ExitStatus::kFailed, kCommand, failed);
  }
  // A count not saved outranks a problem with the windows; with neither, written is still 0.
  return count_not_saved ? ToInt(ExitStatus::kCountNotSaved) : written;
}

} // namespace

Command SessionCommand() {
  // Owned by command.run as well, so the fields the rows were given outlive this function.
  auto args = std::make_shared<SessionArgs>();
  Command command;
  command.name = kCommand;
  command.summary =
      "Run callers on several lines: each call creates the line's object, "
      "announces the caller to the others and runs it; each hang-up "
      "announces the leave and destroys the object.  Events come from "
      "SCRIPT, then from --event, one per line:\n" +
      hosting::EventUsage() +
      "Callers still on at the end hang up.  A failed expectation is said "
      "with its script line, and the session ends with status 1.  A press "
      "of a button the line's window does not show, or on a line that shows "
      "none, stops the session with status 2 unless it is written with "
      "--missing.";
  command.footer = "A text with spaces goes in double (or single) quotes.  A "
                   "caller's name parts not given are empty.\n\n"
                   "Example:\n  ventrik-host session --dir scratch/board "
                   "examples/three-callers.session";
  hosting::OptionList &list = command.options;
  // Not marked as required, since --event alone is enough; the run itself refuses a command with
  // neither.
  hosting::OptionRow &script =
      list.Text("script", args->script,
                "A file of events, one per line ('-' for standard input; "
                "'#' starts a comment line)");
  script.value = "FILE";
  script.kind = hosting::ValueKind::kFile;
  list.List("-e,--event", args->events, "One more event, after the script's")
      .value = "EVENT";
  AddBoardOptions(list, args->board);
  list.Flag("--json", args->json,
            "Write one JSON document of the run instead of the text "
            "(texts that are no UTF-8 as {\"hex\": ...})");
  AddCodePageOption(list, args->board.code_page);
  list.Number(
      "--max-lines", args->max_lines, 1, kMostMaxLines,
      "The most callers on at once; a script that would put more on is "
      "refused at that line, before the session starts (memory grows with the "
      "square of "
      "the callers on: some 190 MB at 1000)");
  list.Flag("--strict", args->strict,
            "Fail the session on every fault of a window's layout (an item "
            "outside its window or cut at its edge, a text too long for its "
            "item), as expect LINE window fits does");
  list.Flag("--trace", args->trace,
            "Print every entry-point call and every service the module "
            "calls, with arguments and results, in order");
  AddWindowOptions(list, args->window);
  list.Flag("--checked", args->checked,
            "Run the module's instrumented copy (NAME.checked.so beside it, "
            "which ventrik_add_plugin builds with AddressSanitizer and "
            "UBSan) in a child process with the sanitizers' runtimes "
            "loaded; a fault they find fails the session, naming the "
            "script line it happened on");
  command.run = [args] { return RunSessionCommand(*args); };
  return command;
}

} // namespace ventrik_host
