// The options "call", "session" and "probe" share, and the rules for what they
// name.
#include "tools/ventrik-host/board_options.h"

#include <filesystem>

#include "callcounter/record_names.h"
#include "quoting/quoting.h"
#include "tools/hosting/demo_board.h"
#include "tools/hosting/host_date.h"
#include "tools/hosting/host_inputs.h"
#include "tools/hosting/input_checks.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/failure.h"
#include "tools/ventrik-host/named_file.h"

namespace ventrik_host {
BoardOptions::BoardOptions() : module(DefaultModulePath()) {}

hosting::BoardSetup BoardOptions::Setup() const {
  hosting::BoardSetup setup;
  setup.settings = hosting::DemoBoard();
  // The assignments go on top of the demo board in the order given, so when a keyword is named
  // twice the later one is applied last, whether it came by --system or by an option of its own
  // such as --time-zone.
  for (const std::string &assignment : system) {
    // Checked when given.
    (void)hosting::SetBoardInput(setup.settings, assignment);
  }
  setup.clock = clock;
  return setup;
}

void AddModuleArgument(hosting::OptionList &list, BoardOptions &options) {
  list.Text("module", options.module,
            "The plug-in module to load (or -m/--module)")
      .kind = hosting::ValueKind::kFile;
  list.Rows().back().value = "FILE";
  // Set in place of the plain store so that each naming is counted; this argument and -m/--module
  // share the counter, so module_named grows by 2 when both are given.
  list.Rows().back().take = [&options](const std::string &path) {
    options.module = path;
    ++options.module_named;
    return std::string();
  };
}

void AddBoardOptions(hosting::OptionList &list, BoardOptions &options) {
  // The defaults quoted in the help come from the demo board, the same one Setup() starts from.
  const tarselw::BoardSettings demo = hosting::DemoBoard();
  // The help quotes options.module as it is now, so the rows have to be added before the command
  // line is read, or a path given there would be called the default.
  hosting::OptionRow &module = list.Text("-m,--module", options.module,
                                         "The plug-in module to load; " +
                                             options.module + " by default");
  module.value = "FILE";
  module.kind = hosting::ValueKind::kFile;
  module.take = [&options](const std::string &path) {
    options.module = path;
    ++options.module_named;
    return std::string();
  };
  hosting::OptionRow &dir = list.Text(
      "-d,--dir,-C", options.directory,
      std::string("Board directory, the host's current directory, where ") +
          record_names::kRecord +
          " is kept (created when missing); the current directory by "
          "default");
  dir.value = "DIR";
  dir.kind = hosting::ValueKind::kDirectory;

  list.Group("The board");
  // A board setting of its own option is its keyword's, checked as
  // --system checks it.
  auto setting = [&](const std::string &names, const char *keyword,
                     const std::string &help, const std::string &shown,
                     const std::string &placeholder) {
    hosting::OptionRow row;
    row.names = names;
    row.value = placeholder;
    // An empty `shown` leaves the default out of the help, as for --credit-card.
    row.help = help + (shown.empty() ? "" : "; " + shown + " by default");
    // `keyword` is kept as a bare pointer after this function has returned, so it has to be a
    // string literal or live as long. "--time-zone CET" becomes the assignment "TIMEZONE=CET"; a
    // refused one is answered with the reason and not stored.
    row.take = [keyword, &options](const std::string &text) -> std::string {
      const std::string assignment = std::string(keyword) + "=" + text;
      if (auto checked = hosting::CheckBoardInput(assignment); !checked) {
        return checked.error();
      }
      options.system.push_back(assignment);
      return {};
    };
    list.Add(std::move(row));
  };
  setting("--system-name,--board", "SYSTEMNAME",
          "The board's name, shown in the window title", demo.SystemName,
          "TEXT");
  hosting::OptionRow date;
  date.names = "--date";
  date.value = "TEXT";
  date.help = "Today's date, YYYY-MM-DD; the machine's date by default";
  date.take = [&options](const std::string &text) -> std::string {
    const std::optional<std::uint32_t> day = hosting::HostDay(text);
    if (!day) {
      return std::string("wants a day from ") + hosting::kFirstDay + " to " +
             hosting::kLastDay + " written YYYY-MM-DD, not " +
             quoting::QuotedPrefix(text);
    }
    // --date and --now set the same clock, so whichever is read last holds.
    options.clock = hosting::DayAtNoon(*day);
    return {};
  };
  list.Add(std::move(date));
  hosting::OptionRow now;
  now.names = "--now";
  now.value = "\"DATE TIME\"";
  now.help = "The host's clock, \"YYYY-MM-DD HH:MM:SS\" (the time of day "
             "included); the machine's clock by default";
  now.take = [&options](const std::string &text) -> std::string {
    const auto clock = hosting::ParseClock(text);
    if (!clock) {
      return clock.error();
    }
    options.clock = *clock;
    return {};
  };
  list.Add(std::move(now));
  hosting::OptionRow &system = list.List(
      "--system", options.system,
      "Any board setting by its keyword, e.g. \"SYSTEMNAME=My BBS\" or "
      "PAGEFROM=8:00; may be repeated");
  system.value = "KEYWORD=VALUE";
  system.choices = hosting::BoardInputStarts();
  system.take = [&options](const std::string &assignment) -> std::string {
    // Checked here because Setup() drops the result of setting it: a refusal has to reach the user
    // now.
    if (auto checked = hosting::CheckBoardInput(assignment); !checked) {
      return checked.error();
    }
    options.system.push_back(assignment);
    return {};
  };
  setting("--time-zone", "TIMEZONE", "Time zone text", demo.TimeZone, "TEXT");
  setting("--credit-card", "CREDITCARD", "Credit card text", {}, "TEXT");
  // The paging times as minutes within the day, narrower than the
  // setting's own range.
  auto minutes = [&](const std::string &names, const char *keyword,
                     const std::string &help, unsigned shown,
                     std::int64_t most) {
    hosting::OptionRow row;
    row.names = names;
    row.value = "N";
    row.help = help + "; 0 to " + std::to_string(most) + "; " +
               std::to_string(shown) + " by default";
    row.take = [keyword, most, &options](const std::string &text) {
      std::int64_t value = 0;
      // The number is written out afresh, so "--page-from 480" stores "PAGEFROM=480". It does not
      // pass through CheckBoardInput, so `most` has to stay within what the keyword takes; Setup()
      // would not report a refusal.
      std::string why = hosting::ReadWholeNumber(text, 0, most, value);
      if (why.empty()) {
        options.system.push_back(std::string(keyword) + "=" +
                                 std::to_string(value));
      }
      return why;
    };
    list.Add(std::move(row));
  };
  minutes("--page-from", "PAGEFROM",
          "Sysop paging starts, minutes after midnight", demo.PageFrom, 1440);
  minutes("--page-to", "PAGETO", "Sysop paging ends, minutes after midnight",
          demo.PageTo, 1440);
  minutes("--adult-age", "ADULTAGE", "Adult age", demo.AdultAge, 255);
  // Ends the group "The board", so that rows a command adds afterwards do not fall under it.
  list.Group({});
}

result::Result<std::unique_ptr<hosting::PluginModule>, int>
LoadModule(const std::string &path, const std::string &command) {
  // Tested before loading, so that a file that cannot be used gives kUnusableFile, while one that
  // is there but does not open as a module gives kFailed.
  if (const std::string why = UnusableFile(path); !why.empty()) {
    // The module beside the program is missing only from a build that
    // has not finished.
    const bool built_here = path == DefaultModulePath();
    return result::Unexpected(Fail(
        ExitStatus::kUnusableFile, command,
        "no module: " + why +
            (built_here ? " (build it with: cmake --build --preset default)"
                        : "")));
  }
  std::error_code ec;
  // The loader searches its library path for a name without a slash; an absolute path names the
  // file itself. It is resolved against the current directory, so a relative path has to be loaded
  // before EnterBoardDirectory moves the process, or it would be looked for in the board
  // directory.
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  auto module =
      std::make_unique<hosting::PluginModule>(ec ? path : absolute.string());
  if (!module->IsOpen()) {
    return result::Unexpected(
        Fail(ExitStatus::kFailed, command,
             "cannot use the module: " + module->Error()));
  }
  return module;
}

int EnterBoardDirectory(const std::string &directory,
                        const std::string &command) {
  if (directory.empty()) {
    return ToInt(ExitStatus::kDone);
  }
  std::error_code ec;
  // A directory that exists already is no error here. `ec` then takes the result of the second
  // step, so the one test below covers both making and entering it.
  std::filesystem::create_directories(directory, ec);
  if (!ec) {
    // The change holds for the whole process: relative paths used later start from the board
    // directory.
    std::filesystem::current_path(directory, ec);
  }
  if (ec) {
    return Fail(ExitStatus::kUnusableFile, command,
                "cannot work in the board directory " + directory + ": " +
                    ec.message());
  }
  return ToInt(ExitStatus::kDone);
}

} // namespace ventrik_host
