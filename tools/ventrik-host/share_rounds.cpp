// The rounds of "check-share": the record update itself, on a scratch
// record every host updates.
#include "tools/ventrik-host/share_rounds.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "callcounter/record_update.h"
#include "platform/files/file_system_wrapper.h"

namespace ventrik_host {
namespace {

// The mark of whoever holds the record's lock.
const char kInside[] = "inside";

// The file interface the rounds' updates go through: every call reaches
// the platform's unchanged, and while the update holds an exclusive lock
// the mark "inside" is in the scratch directory.  A holder that cannot
// make the mark, because it is there already, holds the lock together
// with another host.
class HolderMarking final : public files::FileSystemWrapper {
public:
  HolderMarking(files::FileSystem &fs, const files::Place &scratch)
      : FileSystemWrapper(fs), scratch_(scratch) {}

  unsigned Overlaps() const { return overlaps_; }

  files::Error Lock(files::Handle file, std::chrono::milliseconds wait,
                    files::LockKind kind) noexcept override {
    const files::Error error = FileSystemWrapper::Lock(file, wait, kind);
    if (error == files::Error::kNone && kind == files::LockKind::kExclusive &&
        holder_ == files::kNoFile) {
      holder_ = file;
      files::Handle mark = files::kNoFile;
      marked_ = Target().CreateExclusive(scratch_, kInside,
                                         files::FileSystem::kUsualMode,
                                         mark) == files::Error::kNone;
      if (marked_) {
        Target().Close(mark);
      } else {
        ++overlaps_;
      }
    }
    return error;
  }
  // Closing the lock's file lets go of it: the mark goes first.
  files::Error Close(files::Handle file) noexcept override {
    if (file == holder_ && file != files::kNoFile) {
      if (marked_) {
        (void)Target().Remove(scratch_, kInside, files::kNoOwner);
      }
      holder_ = files::kNoFile;
      marked_ = false;
    }
    return FileSystemWrapper::Close(file);
  }

private:
  const files::Place &scratch_;
  files::Handle holder_ = files::kNoFile;
  bool marked_ = false;
  unsigned overlaps_ = 0;
};

// A scratch record's line: the count, a space, the host that wrote it.
std::uint64_t CountOf(const std::string &line) {
  return std::strtoull(line.c_str(), nullptr, 10);
}
std::string WriterOf(const std::string &line) {
  const std::size_t space = line.find(' ');
  return space == std::string::npos ? std::string() : line.substr(space + 1);
}

class Rounds {
public:
  Rounds(ShareScratch &scratch, RoundsSeen &seen)
      : scratch_(scratch), seen_(seen),
        marking_(scratch.Files(), scratch.Place()),
        record_(scratch.PathOf("record")) {}

  // One update of the scratch record as a call makes it; empty, or why it
  // failed.
  std::string Round() {
    RecordUpdate update(marking_, record_);
    seen_.overlaps = marking_.Overlaps();
    if (!update.Problem().empty()) {
      // Not read, or not to be saved: a failed round, never a stale read.
      return update.Problem();
    }
    std::uint64_t count = 0;
    if (update.Line()) {
      count = CountOf(*update.Line());
      if (WriterOf(*update.Line()) != scratch_.Me()) {
        ++seen_.others_seen;
      }
    }
    if (count < last_written_) {
      ++seen_.older_than_own;
    }
    update.Save(std::to_string(count + 1) + " " + scratch_.Me() + "\n");
    seen_.overlaps = marking_.Overlaps();
    if (!update.Saved()) {
      return update.Problem();
    }
    last_written_ = count + 1;
    ++seen_.saved;
    // Saved, but something a board would lose (a directory not synced).
    return update.Problem();
  }

private:
  ShareScratch &scratch_;
  RoundsSeen &seen_;
  HolderMarking marking_;
  std::string record_;
  std::uint64_t last_written_ = 0;
};

} // namespace

RoundsSeen RunRounds(ShareScratch &scratch, unsigned rounds, unsigned hosts,
                     ShareReport &report) {
  RoundsSeen seen;
  Rounds update(scratch, seen);
  const auto deadline = std::chrono::steady_clock::now() + scratch.Wait();
  for (unsigned round = 0;; ++round) {
    if (round == rounds) {
      if (auto marked = scratch.Mark("ready"); !marked) {
        report.Fail(ShareCheck::kUpdates, marked.error());
        break;
      }
    }
    if (round >= rounds && scratch.Marks("ready").size() >= hosts) {
      break;
    }
    if (round >= rounds && std::chrono::steady_clock::now() >= deadline) {
      report.Fail(ShareCheck::kMeeting,
                  "not every host made its rounds within " +
                      std::to_string(scratch.Wait().count()) +
                      " s: one stopped");
      seen.others_stopped = true;
      break;
    }
    const std::string failure = update.Round();
    if (!failure.empty()) {
      report.Fail(ShareCheck::kUpdates,
                  "round " + std::to_string(round + 1) + ": " + failure);
      if (round < rounds) {
        // Said ready all the same, so that no other host waits for it.
        (void)scratch.Mark("ready");
      }
      break;
    }
    // Room for the others between two rounds.
    if (hosts > 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1 + round % 3));
    }
  }
  if (seen.overlaps > 0) {
    report.Fail(ShareCheck::kLockBetweenHosts,
                std::to_string(seen.overlaps) + " of " +
                    std::to_string(seen.saved) +
                    " rounds found the mark of another holder inside the "
                    "lock: the lock does not hold between hosts, or a "
                    "client still saw the mark its holder had removed");
  }
  if (seen.older_than_own > 0) {
    report.Fail(ShareCheck::kLatestRecord,
                std::to_string(seen.older_than_own) + " of " +
                    std::to_string(seen.saved) +
                    " reads gave a record older than this host's own last "
                    "one");
  }
  if (auto marked = scratch.Mark("done", std::to_string(seen.saved)); !marked) {
    report.Fail(ShareCheck::kUpdates, marked.error());
  }
  return seen;
}

void CheckTotal(ShareScratch &scratch, RoundsSeen &seen, unsigned hosts,
                ShareReport &report) {
  if (seen.others_stopped) {
    return; // said already
  }
  if (!scratch.Meet("done", hosts)) {
    report.Fail(ShareCheck::kMeeting,
                "not every host finished its rounds within " +
                    std::to_string(scratch.Wait().count()) + " s: one stopped");
    seen.others_stopped = true;
    return;
  }
  // Each host's saved updates, after the last '-' of its mark.
  std::uint64_t total = 0;
  for (const std::string &mark : scratch.Marks("done")) {
    total += CountOf(mark.substr(mark.rfind('-') + 1));
  }
  RecordUpdate update(scratch.Files(), scratch.PathOf("record"));
  const std::uint64_t count = update.Line() ? CountOf(*update.Line()) : 0;
  if (!update.Problem().empty()) {
    report.Fail(ShareCheck::kLatestRecord,
                "reading the record at the end: " + update.Problem());
  } else if (count != total) {
    report.Fail(ShareCheck::kLatestRecord,
                "the record counts " + std::to_string(count) + " of the " +
                    std::to_string(total) + " updates " +
                    std::to_string(hosts) + " host(s) saved");
  } else if (hosts > 1 && seen.others_seen == 0) {
    report.Fail(ShareCheck::kLatestRecord,
                "no round of this host saw another host's record");
  } else if (hosts > 1 && seen.others_seen * 4 < seen.saved) {
    // Hosts that met and then took turns at the lock see each other's
    // records in about every other round; a few in a hundred is hosts that
    // did not meet at the record (a share that shows it late), and proves
    // nothing of a lock between them.
    report.Fail(ShareCheck::kLatestRecord,
                "only " + std::to_string(seen.others_seen) + " of " +
                    std::to_string(seen.saved) +
                    " rounds of this host saw another host's record");
  }
}

} // namespace ventrik_host
