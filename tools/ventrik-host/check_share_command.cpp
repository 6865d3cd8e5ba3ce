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
#include "tools/ventrik-host/board_lock_note.h"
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
  unsigned wait = kDefaultMeetWait.count();
};

// Every host registers, and the rounds start once all of them came.
RoundsSeen CheckBetweenHosts(ShareScratch &scratch,
                             const CheckShareOptions &options,
                             ShareReport &report) {
  RoundsSeen seen;
  if (auto marked = scratch.Mark("host"); !marked) {
    report.Fail(ShareCheck::kMeeting, marked.error());
    seen.others_stopped = true;
    return seen;
  }
  if (options.hosts > 1 && !scratch.Meet("host", options.hosts)) {
    report.Fail(ShareCheck::kMeeting,
                "only " + std::to_string(scratch.Marks("host").size()) +
                    " of " + std::to_string(options.hosts) +
                    " hosts came within " + std::to_string(options.wait) +
                    " s");
    seen.others_stopped = true;
    return seen;
  }
  seen = RunRounds(scratch, options.rounds, options.hosts, report);
  CheckTotal(scratch, seen, options.hosts, report);
  return seen;
}

// A check across hosts is fit only when every host found it so: each says
// its verdict, and hears the others'.  A host that stopped gives none.
void HearTheOthers(ShareScratch &scratch, const CheckShareOptions &options,
                   RoundsSeen &seen, ShareReport &report) {
  if (options.hosts == 1) {
    return;
  }
  (void)scratch.Mark("verdict", report.Fit() ? "fit" : "unfit");
  if (seen.others_stopped) {
    // No use waiting again.
    report.Fail(ShareCheck::kOtherHosts, "not heard: a host stopped");
    return;
  }
  if (!scratch.Meet("verdict", options.hosts)) {
    report.Fail(
        ShareCheck::kOtherHosts,
        std::to_string(options.hosts - scratch.Marks("verdict").size()) +
            " host(s) gave no verdict within " + std::to_string(options.wait) +
            " s: stopped");
    seen.others_stopped = true;
    return;
  }
  for (const std::string &verdict : scratch.Marks("verdict")) {
    const std::size_t dash = verdict.rfind('-');
    if (verdict.compare(dash + 1, std::string::npos, "unfit") == 0 &&
        verdict.compare(0, dash, scratch.Me()) != 0) {
      report.Fail(ShareCheck::kOtherHosts,
                  verdict.substr(0, dash) + " found the share NOT fit");
    }
  }
}

int RunCheckShare(const CheckShareOptions &options) {
  std::error_code error;
  if (!fsys::is_directory(options.directory, error)) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                options.directory + ": no directory");
  }
  ShareScratch scratch(files::PlatformFileSystem(),
                       std::chrono::seconds(options.wait));
  if (auto opened =
          scratch.Open(fsys::path(options.directory) / kScratch, options.hosts);
      !opened) {
    return Fail(ExitStatus::kUnusableFile, kCommand, opened.error());
  }
  ShareReport report;
  CheckExclusiveCreate(scratch, report);
  CheckProcessLock(scratch, report);
  RoundsSeen seen = CheckBetweenHosts(scratch, options, report);
  HearTheOthers(scratch, options, seen, report);
  std::cout << "Checked as " << hosting::TerminalText(scratch.Me()) << ", "
            << seen.saved << " rounds";
  if (options.hosts > 1) {
    std::cout << ", with " << options.hosts << " hosts at once ("
              << seen.others_seen << " rounds found another host's record)";
  }
  std::cout << ":\n";
  report.Print(std::cout, options.hosts);
  if (const std::string note =
          BoardLockNote(files::PlatformFileSystem(), options.directory);
      !note.empty()) {
    std::cout << "Note: " << hosting::TerminalText(note) << '\n';
  }
  scratch.Leave(seen.others_stopped);
  report.PrintVerdict(std::cout, options.directory, options.hosts);
  return ToInt(report.Fit() ? ExitStatus::kDone : ExitStatus::kFailed);
}

} // namespace

Command CheckShareCommand() {
  auto options = std::make_shared<CheckShareOptions>();
  Command command;
  command.name = kCommand;
  command.summary =
      "Check whether a directory (a network share above all) is fit for a "
      "board that several hosts share: locks, exclusive create, rename, "
      "fsync, and that a host taking the lock sees the latest record.";
  command.footer = "Exit status 0: fit for a board (run on one host: for "
                   "what one host can check); 1: not fit.";
  hosting::OptionList &list = command.options;
  hosting::OptionRow &dir = list.Text(
      "DIR", options->directory,
      "the directory to check (a board directory, or any other on the same "
      "share); the check works in a scratch directory it makes there and "
      "removes");
  dir.value = "PATH";
  dir.kind = hosting::ValueKind::kDirectory;
  dir.required = true;
  list.Number("--hosts", options->hosts, 1, 64,
              "how many hosts run the check at once on this directory; each "
              "waits for the others before it starts");
  list.Number("--rounds", options->rounds, 1, 100000,
              "updates of the scratch record each host makes");
  list.Number("--wait", options->wait, 1, 3600,
              "seconds a host waits for the others at each stage; one that "
              "does not get there within it has stopped");
  command.run = [options] { return RunCheckShare(*options); };
  return command;
}

} // namespace ventrik_host
