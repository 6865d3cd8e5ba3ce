// The "call" subcommand: one caller calls the board, and the window the
// module greets them with is shown in the terminal.
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "callcounter/count_not_saved.h"
#include "platform/files/platform_file_system.h"
#include "tools/hosting/one_call.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/window_text.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"

namespace ventrik_host {
namespace {

struct CallOptions {
  std::string module = DefaultModulePath();
  std::string directory;
  std::uint16_t slot = 1;
  std::string first = "Dana", middle = "K", last = "Ryder", handle = "dryder";
  std::string system_name = "Ventrik Demo Board";
  std::string time_zone = "UTC";
  std::string credit_card;
  std::uint16_t page_from = 8 * 60, page_to = 22 * 60;
  unsigned adult_age = 18;
  std::string date;
  bool no_wait = false;
  bool trace = false;
};

// "YYYY-MM-DD" as a host date value at noon.
bool ParseDate(const std::string &text, std::uint32_t &value) {
  int year = 0, month = 0, day = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) !=
          3 ||
      year < 1970 || year > 2105 || month < 1 || month > 12 || day < 1 ||
      day > 31) {
    return false;
  }
  value = tarselw::EncodeDate(year, month, day, 12);
  return tarselw::DecodeDate(value).day == day; // no 31st of a short month
}

// Both ends on a terminal: someone is there to press the button.
bool OnTerminal() {
#ifdef _WIN32
  return ::_isatty(0) && ::_isatty(1);
#else
  return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
#endif
}

int Fail(int status, const std::string &message) {
  std::cerr << "ventrik-host call: " << message << '\n';
  return status;
}

// The record the call left, for the one reading the terminal.  Read as
// the module reads it: never through a link it would not follow, never a
// FIFO or a device, and only its start.
void ShowRecord(std::ostream &out) {
  files::FileSystem &fs = files::PlatformFileSystem();
  files::Place place;
  if (fs.Find("call_cnt.cfg", place) != files::Error::kNone) {
    return;
  }
  files::OpenFile file;
  if (fs.Open(place, place.name, file) == files::Error::kNone) {
    constexpr std::size_t kShown = 200;
    char buffer[kShown + 1];
    const std::ptrdiff_t n = fs.Read(file.file, buffer, sizeof buffer);
    fs.Close(file.file);
    if (n >= 0) {
      std::string record(buffer, static_cast<std::size_t>(n));
      record = record.substr(0, record.find('\n'));
      if (record.size() > kShown) {
        record = record.substr(0, kShown) + "...";
      }
      out << "call_cnt.cfg now holds: " << record << '\n';
    }
  }
  fs.Close(place.directory);
}

// What the module said on the slot's caption about saving the count.
int ReportSaving(const std::string &caption) {
  for (const char *said : {kCountNotSaved, kCountSavedBut}) {
    const std::size_t at = caption.find(said);
    if (at != std::string::npos) {
      std::cerr << "ventrik-host call: the count was "
                << (said == kCountNotSaved ? "not saved: " : "saved, but ")
                << caption.substr(at + std::char_traits<char>::length(said))
                << '\n';
      if (said == kCountNotSaved) {
        return ToInt(ExitStatus::kCountNotSaved);
      }
    }
  }
  return ToInt(ExitStatus::kDone);
}

int RunCall(const CallOptions &options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Absolute, so that a bare name means the file here, not a library
  // search, and so that changing directory does not lose it.
  const fs::path module_path = fs::absolute(options.module, ec);
  if (ec || !fs::exists(module_path, ec)) {
    return Fail(2, "no module at " + options.module +
                       " (build it with: cmake --build --preset default)");
  }
  PluginModule module(module_path.string());
  if (!module.IsOpen()) {
    return Fail(2, "cannot use the module: " + module.Error());
  }

  CallSetup setup;
  setup.slot = options.slot;
  setup.caller.First = options.first;
  setup.caller.Middle = options.middle;
  setup.caller.Last = options.last;
  setup.caller.Handle = options.handle;
  setup.board.SystemName = options.system_name;
  setup.board.TimeZone = options.time_zone;
  setup.board.CreditCard = options.credit_card;
  setup.board.PageFrom = options.page_from;
  setup.board.PageTo = options.page_to;
  setup.board.AdultAge = static_cast<std::uint8_t>(options.adult_age);
  if (!options.date.empty()) {
    std::uint32_t value = 0;
    if (!ParseDate(options.date, value)) {
      return Fail(1, "--date wants a day from 1970-01-01 to 2105-12-31 "
                     "written YYYY-MM-DD, not \"" +
                         options.date + "\"");
    }
    setup.clock = value;
  }
  if (options.trace) {
    setup.trace = [](const tarselw::ServiceCall &call) {
      std::cerr << "  " << call.Text() << '\n';
    };
  }

  if (!options.directory.empty()) {
    fs::create_directories(options.directory, ec);
    if (!ec) {
      fs::current_path(options.directory, ec);
    }
    if (ec) {
      return Fail(3,
                  "cannot work in " + options.directory + ": " + ec.message());
    }
  }

  const bool interactive = !options.no_wait && OnTerminal();
  const CallOutcome outcome =
      RunOneCall(module, setup, [&](const tarselw::Dialog &dialog) {
        for (const auto &line : WindowText(dialog)) {
          std::cout << line << '\n';
        }
        if (interactive) {
          std::cout << "Press Enter to continue." << std::flush;
          std::string ignored;
          std::getline(std::cin, ignored);
        }
        std::cout.flush();
      });

  if (!outcome.window_shown) {
    std::cerr << "ventrik-host call: the module showed no window\n";
  }
  ShowRecord(std::cout);
  return ReportSaving(outcome.caption);
}

} // namespace

Command AddCallCommand(CLI::App &app) {
  auto options = std::make_shared<CallOptions>();
  CLI::App *sub = app.add_subcommand(
      "call", "Run one call: a caller calls the board and the module greets "
              "them with its window.  Start here.");
  sub->footer(
      "The module counts the call in call_cnt.cfg in the board directory "
      "and builds a window, which is drawn here as text.  On a terminal "
      "Enter presses the window's button; otherwise the window is printed "
      "and the program ends.\n\n"
      "Example:\n  ventrik-host call --dir /tmp/board --first Ann --last "
      "Lee\n\n"
      "Exit status: 0 once the call ran; 2 for a bad option, or when the "
      "module is missing, does not load or lacks entry points; 3 when the "
      "board directory cannot be used.");
  // A later option wins, so a default set in a script can be overridden.
  sub->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  sub->add_option("module", options->module, "The plug-in module to load")
      ->capture_default_str();
  sub->add_option("-d,--dir", options->directory,
                  "Board directory, where call_cnt.cfg is kept (created when "
                  "missing); the current directory by default");
  sub->add_option("--slot", options->slot, "The slot (line) number")
      ->capture_default_str();
  sub->add_flag("--no-wait", options->no_wait,
                "Print the window and end, even on a terminal");
  sub->add_flag("--trace", options->trace,
                "Print every host service the module calls (to stderr)");

  const std::string caller = "The caller";
  sub->add_option("--first", options->first, "First name")
      ->capture_default_str()
      ->group(caller);
  sub->add_option("--middle", options->middle, "Middle name (may be empty)")
      ->capture_default_str()
      ->group(caller);
  sub->add_option("--last", options->last, "Last name")
      ->capture_default_str()
      ->group(caller);
  sub->add_option("--handle", options->handle, "Handle (nickname)")
      ->capture_default_str()
      ->group(caller);

  const std::string board = "The board";
  sub->add_option("--system-name", options->system_name,
                  "The board's name, shown in the window title")
      ->capture_default_str()
      ->group(board);
  sub->add_option("--date", options->date,
                  "Today's date, YYYY-MM-DD; the machine's date by default")
      ->group(board);
  sub->add_option("--time-zone", options->time_zone, "Time zone text")
      ->capture_default_str()
      ->group(board);
  sub->add_option("--credit-card", options->credit_card, "Credit card text")
      ->group(board);
  sub->add_option("--page-from", options->page_from,
                  "Sysop paging starts, minutes after midnight")
      ->capture_default_str()
      ->group(board);
  sub->add_option("--page-to", options->page_to,
                  "Sysop paging ends, minutes after midnight")
      ->capture_default_str()
      ->group(board);
  sub->add_option("--adult-age", options->adult_age, "Adult age")
      ->capture_default_str()
      ->check(CLI::Range(0, 255))
      ->group(board);

  return {sub, [options] { return RunCall(*options); }};
}

} // namespace ventrik_host
