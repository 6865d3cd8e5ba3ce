// "check-share": whether a directory, a network share above all, carries
// what the call counter's record update relies on.  Run on one host, or on
// several at once against the same directory (--hosts), it works in a
// scratch directory of its own inside DIR, never on a board's record:
// exclusive create, a lock between processes (share_probes.h), and rounds
// of the record update itself (share_rounds.h), which show whether locks
// hold between hosts and whether a host that takes the lock sees the
// latest record (close-to-open consistency).
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "platform/files/platform_file_system.h"
#include "tools/hosting/terminal_text.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"
#include "tools/ventrik-host/share_probes.h"
#include "tools/ventrik-host/share_rounds.h"

namespace ventrik_host {
namespace {

namespace fsys = std::filesystem;

const char kCommand[] = "check-share";
const char kScratch[] = "ventrik-check-share";

struct CheckShareOptions {
  std::string directory;
  unsigned hosts = 1;
  unsigned rounds = 100;
};

// Every host registers, and the rounds start once all of them came.
RoundsSeen CheckBetweenHosts(ShareScratch &scratch,
                             const CheckShareOptions &options,
                             ShareReport &report) {
  if (auto marked = scratch.Mark("host"); !marked) {
    report.Fail(ShareCheck::kMeeting, marked.error());
    return {};
  }
  if (options.hosts > 1 && !scratch.Meet("host", options.hosts, kMeetWait)) {
    report.Fail(ShareCheck::kMeeting,
                "only " + std::to_string(scratch.Marks("host").size()) +
                    " of " + std::to_string(options.hosts) +
                    " hosts came within " + std::to_string(kMeetWait.count()) +
                    " s");
    return {};
  }
  const RoundsSeen seen =
      RunRounds(scratch, options.rounds, options.hosts, report);
  CheckTotal(scratch, seen, options.hosts, report);
  return seen;
}

int RunCheckShare(const CheckShareOptions &options) {
  std::error_code error;
  if (!fsys::is_directory(options.directory, error)) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                options.directory + ": no directory");
  }
  const fsys::path path = fsys::path(options.directory) / kScratch;
  if (options.hosts == 1 && fsys::exists(path, error)) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                path.string() +
                    " is there already: another check is running, or one "
                    "was stopped; remove it when none runs");
  }
  ShareScratch scratch(files::PlatformFileSystem());
  if (auto opened = scratch.Open(path); !opened) {
    return Fail(ExitStatus::kUnusableFile, kCommand, opened.error());
  }
  ShareReport report;
  CheckExclusiveCreate(scratch, report);
  CheckProcessLock(scratch, report);
  const RoundsSeen seen = CheckBetweenHosts(scratch, options, report);
  std::cout << "Checked as " << hosting::TerminalText(scratch.Me()) << ", "
            << seen.saved << " rounds";
  if (options.hosts > 1) {
    std::cout << ", with " << options.hosts << " hosts at once ("
              << seen.others_seen << " rounds found another host's record)";
  }
  std::cout << ":\n";
  report.Print(std::cout, options.hosts);
  const bool fit = report.Fit();
  scratch.Leave();
  std::cout << (fit ? "Fit for a board: " : "NOT fit for a board: ")
            << hosting::TerminalText(options.directory)
            << (fit ? " carries every property the call counter relies on.\n"
                    : " lacks what the checks above name; hosts sharing a "
                      "board there would lose or repeat counts.\n");
  return ToInt(fit ? ExitStatus::kDone : ExitStatus::kFailed);
}

} // namespace

Command AddCheckShareCommand(CLI::App &app) {
  auto options = std::make_shared<CheckShareOptions>();
  CLI::App *sub = app.add_subcommand(
      kCommand,
      "Check whether a directory (a network share above all) is fit for a "
      "board that several hosts share: locks, exclusive create, rename, "
      "fsync, and that a host taking the lock sees the latest record.");
  sub->add_option("DIR", options->directory,
                  "the directory to check (a board directory, or any other "
                  "on the same share); the check works in a scratch "
                  "directory it makes there and removes")
      ->required();
  sub->add_option("--hosts", options->hosts,
                  "how many hosts run the check at once on this directory; "
                  "each waits for the others before it starts")
      ->check(CLI::Range(1u, 64u));
  sub->add_option("--rounds", options->rounds,
                  "updates of the scratch record each host makes")
      ->check(CLI::Range(1u, 100000u));
  sub->footer("Exit status 0: fit for a board; 1: not fit.");
  return {sub, [options] { return RunCheckShare(*options); }};
}

} // namespace ventrik_host
