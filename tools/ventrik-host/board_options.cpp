// The options "call", "session" and "probe" share, and the rules for what they
// name.
#include "tools/ventrik-host/board_options.h"

#include <filesystem>

#include "callcounter/record_names.h"
#include "tools/hosting/demo_board.h"
#include "tools/hosting/host_date.h"
#include "tools/hosting/host_inputs.h"
#include "tools/hosting/number_option.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/failure.h"
#include "tools/ventrik-host/named_file.h"

namespace ventrik_host {
BoardOptions::BoardOptions() : module(DefaultModulePath()) {
  const tarselw::BoardSettings demo = hosting::DemoBoard();
  system_name = demo.SystemName;
  time_zone = demo.TimeZone;
  credit_card = demo.CreditCard;
  page_from = demo.PageFrom;
  page_to = demo.PageTo;
  adult_age = demo.AdultAge;
}

tarselw::BoardSettings BoardOptions::Settings() const {
  tarselw::BoardSettings board = hosting::DemoBoard();
  board.SystemName = system_name;
  board.TimeZone = time_zone;
  board.CreditCard = credit_card;
  board.PageFrom = page_from;
  board.PageTo = page_to;
  board.AdultAge = static_cast<std::uint8_t>(adult_age);
  return board;
}

hosting::BoardSetup BoardOptions::Setup() const {
  hosting::BoardSetup setup;
  setup.settings = Settings();
  for (const std::string &assignment : system) {
    hosting::SetBoardInput(setup.settings, assignment); // checked when given
  }
  setup.clock = clock;
  return setup;
}

void AddBoardOptions(CLI::App &sub, BoardOptions &options) {
  sub.add_option("-m,--module", options.module, "The plug-in module to load")
      ->capture_default_str();
  sub.add_option("-d,--dir,-C", options.directory,
                 std::string("Board directory, the host's current directory, "
                             "where ") +
                     record_names::kRecord +
                     " is kept (created when missing); the current "
                     "directory by default");

  const std::string board = "The board";
  sub.add_option("--system-name,--board", options.system_name,
                 "The board's name, shown in the window title")
      ->capture_default_str()
      ->group(board);
  sub.add_option_function<std::string>(
         "--date",
         [&options](const std::string &text) {
           const std::optional<std::uint32_t> day = hosting::HostDay(text);
           if (!day) {
             throw CLI::ValidationError(
                 "--date", std::string("wants a day from ") +
                               hosting::kFirstDay + " to " + hosting::kLastDay +
                               " written YYYY-MM-DD, not " +
                               hosting::QuotedPrefix(text));
           }
           options.clock = hosting::DayAtNoon(*day);
         },
         "Today's date, YYYY-MM-DD; the machine's date by default")
      ->group(board);
  sub.add_option_function<std::string>(
         "--now",
         [&options](const std::string &text) {
           std::string error;
           options.clock = hosting::ParseClock(text, error);
           if (!error.empty()) {
             throw CLI::ValidationError("--now", error);
           }
         },
         "The host's clock, \"YYYY-MM-DD HH:MM:SS\" (the time of day "
         "included); the machine's clock by default")
      ->type_name("\"DATE TIME\"")
      ->group(board);
  sub.add_option("--system", options.system,
                 "Any board setting by its keyword, e.g. "
                 "\"SYSTEMNAME=My BBS\" or PAGEFROM=8:00; may be repeated")
      ->type_name("KEYWORD=VALUE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::Validator(
          [](std::string &assignment) {
            tarselw::BoardSettings scratch;
            return hosting::SetBoardInput(scratch, assignment);
          },
          ""))
      ->group(board);
  sub.add_option("--time-zone", options.time_zone, "Time zone text")
      ->capture_default_str()
      ->group(board);
  sub.add_option("--credit-card", options.credit_card, "Credit card text")
      ->group(board);
  hosting::AddNumberOption(sub, "--page-from", options.page_from, 0, 1440,
                           "Sysop paging starts, minutes after midnight")
      ->group(board);
  hosting::AddNumberOption(sub, "--page-to", options.page_to, 0, 1440,
                           "Sysop paging ends, minutes after midnight")
      ->group(board);
  hosting::AddNumberOption(sub, "--adult-age", options.adult_age, 0, 255,
                           "Adult age")
      ->group(board);
}

std::unique_ptr<hosting::PluginModule>
LoadModule(const std::string &path, const std::string &command, int &status) {
  if (const std::string why = UnusableFile(path); !why.empty()) {
    // The module beside the program is missing only from a build that
    // has not finished.
    const bool built_here = path == DefaultModulePath();
    status = Fail(ExitStatus::kUnusableFile, command,
                  "no module: " + why +
                      (built_here
                           ? " (build it with: cmake --build --preset default)"
                           : ""));
    return nullptr;
  }
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  auto module =
      std::make_unique<hosting::PluginModule>(ec ? path : absolute.string());
  if (!module->IsOpen()) {
    status = Fail(ExitStatus::kFailed, command,
                  "cannot use the module: " + module->Error());
    return nullptr;
  }
  status = ToInt(ExitStatus::kDone);
  return module;
}

int EnterBoardDirectory(const std::string &directory,
                        const std::string &command) {
  if (directory.empty()) {
    return ToInt(ExitStatus::kDone);
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (!ec) {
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
