// One host's own checks of a share: exclusive create, a lock between two
// processes.
#include "tools/ventrik-host/share_probes.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <string>

#include "callcounter/record_update.h"

namespace ventrik_host {
namespace {

// Tests whether a share keeps two promises: an exclusive create refuses a name already there, and
// a lock held by one process keeps another out until the holder ends. Both checks work in the
// scratch directory and put what goes wrong into the report, so a check that adds nothing has
// passed. The lock check opens one file through two handles, has the second take the lock, tries
// the first without waiting, then lets the holder go and tries again.
files::Error OpenLockFile(files::FileSystem &fs, const files::Place &place,
                          const std::string &name, files::Handle &file) {
  files::OpenFile opened;
  bool created = false;
  const files::Error error = fs.OpenOrCreate(place, name, opened, created);
  file = opened.file;
  return error;
}

files::Error LockFile(files::FileSystem &fs, files::Handle file,
                      std::chrono::milliseconds wait) {
  return fs.Lock(file, wait, files::LockKind::kExclusive);
}

} // namespace

void CheckExclusiveCreate(ShareScratch &scratch, ShareReport &report) {
  files::FileSystem &fs = scratch.Files();
  // The name carries Me(), so probes with different marks do not meet in the same file and take
  // each other's for a second create.
  const std::string name = "probe-" + scratch.Me();
  files::Handle file = files::kNoFile;
  files::Error error = fs.CreateExclusive(scratch.Place(), name,
                                          files::FileSystem::kUsualMode, file);
  if (error != files::Error::kNone) {
    report.Fail(ShareCheck::kExclusiveCreate,
                "creating " + name + ": " + files::ErrorText(error));
    return;
  }
  // Closed first, so that the second create is refused because the name exists and not because the
  // file is open.
  fs.Close(file);
  error = fs.CreateExclusive(scratch.Place(), name,
                             files::FileSystem::kUsualMode, file);
  if (error == files::Error::kNone) {
    fs.Close(file);
    report.Fail(ShareCheck::kExclusiveCreate,
                "a second exclusive create of " + name + " succeeded");
  } else if (error != files::Error::kExists) {
    report.Fail(ShareCheck::kExclusiveCreate,
                "a second exclusive create of " + name + ": " +
                    files::ErrorText(error) + " rather than \"exists\"");
  }
  (void)fs.Remove(scratch.Place(), name, files::kNoOwner);
}

// Whether a lock another process holds keeps this one out, and is let go
// when that process ends.  Windows: two handles of this process, which the
// system's locks keep apart just the same.
void CheckProcessLock(ShareScratch &scratch, ShareReport &report) {
  files::FileSystem &fs = scratch.Files();
  const files::Place &place = scratch.Place();
  // As long as a call waits for the lock.
  const std::chrono::milliseconds wait = RecordLockWait();
  const std::string name = "lock";
  files::Handle mine = files::kNoFile;
  // Opened but not locked yet: the other holder must get the lock first.
  files::Error error = OpenLockFile(fs, place, name, mine);
  if (error != files::Error::kNone) {
    report.Fail(ShareCheck::kProcessLock,
                name + ": " + files::ErrorText(error));
    return;
  }
#ifdef _WIN32
  files::Handle other = files::kNoFile;
  error = OpenLockFile(fs, place, name, other);
  if (error == files::Error::kNone) {
    error = LockFile(fs, other, wait);
  }
  if (error != files::Error::kNone) {
    report.Fail(ShareCheck::kProcessLock,
                "the first holder: " + std::string(files::ErrorText(error)));
    fs.Close(other);
    fs.Close(mine);
    return;
  }
  // Both branches leave in error the answer to a try on a held lock, so kBusy is the good result
  // here. No wait is needed, as the holder already has it.
  error = LockFile(fs, mine, std::chrono::milliseconds(0));
  fs.Close(other);
#else
  // Nothing is written to to_child: closing its write end ends the child's read, which also
  // happens if this process dies. from_child brings one byte, 'y' once the child holds the lock.
  int to_child[2], from_child[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) {
    report.Fail(ShareCheck::kProcessLock, "no pipe for a second process");
    fs.Close(mine);
    return;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // The child holds the lock until told to go, or until this process
    // ends.
    ::close(to_child[1]);
    ::close(from_child[0]);
    // The child opens the file anew, because a lock tied to an open file would be shared through
    // the handle inherited from the parent.
    files::Handle its = files::kNoFile;
    char answer = 'n';
    if (OpenLockFile(fs, place, name, its) == files::Error::kNone &&
        LockFile(fs, its, wait) == files::Error::kNone) {
      answer = 'y';
    }
    (void)!::write(from_child[1], &answer, 1);
    (void)!::read(to_child[0], &answer, 1);
    ::_exit(0);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  char answer = 'n';
  // A child that ends without answering closes its pipe, so the read gives 0 and answer stays 'n'.
  if (child < 0 || ::read(from_child[0], &answer, 1) != 1 || answer != 'y') {
    report.Fail(ShareCheck::kProcessLock,
                "a second process could not take the lock");
    error = files::Error::kFailed;
  } else {
    error = LockFile(fs, mine, std::chrono::milliseconds(0));
  }
  ::close(to_child[1]); // the child goes
  ::close(from_child[0]);
  // Waiting for the child's end makes sure its handles are closed before the lock is tried again
  // below.
  if (child > 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  // The failure is already reported, and with no holder the results below would mean nothing.
  if (answer != 'y') {
    fs.Close(mine);
    return;
  }
#endif
  if (error == files::Error::kNone) {
    report.Fail(ShareCheck::kProcessLock,
                "the lock was taken while another process held it");
  } else if (error != files::Error::kBusy) {
    report.Fail(ShareCheck::kProcessLock,
                std::string("taking a held lock: ") + files::ErrorText(error));
  } else {
    // Now the lock should be free; the full wait allows for a release that reaches this process
    // late.
    error = LockFile(fs, mine, wait);
    if (error != files::Error::kNone) {
      report.Fail(ShareCheck::kProcessLock,
                  std::string("the lock was not let go when its holder "
                              "went: ") +
                      files::ErrorText(error));
    }
  }
  fs.Close(mine);
}

} // namespace ventrik_host
