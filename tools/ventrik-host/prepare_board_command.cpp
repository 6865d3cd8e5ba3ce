// "prepare-board": makes a board's lock file for writers who may not make
// files in the board directory themselves.  Without it they can only lock
// the record, which anyone who may read it can lock too and so hold every
// save up; the lock file lets in exactly the record's writers.  Run by the
// sysop as root or as the directory's owner; a lock file already there is
// checked and given the same owner, group and permissions.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "callcounter/record_names.h"
#include "platform/files/platform_file_system.h"
#include "tools/hosting/terminal_text.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"

namespace ventrik_host {
namespace {

const char kCommand[] = "prepare-board";

std::string Octal(unsigned mode) {
  std::string text = "0000";
  for (int i = 3; i >= 0; --i, mode >>= 3) {
    text[static_cast<std::size_t>(i)] = static_cast<char>('0' + (mode & 7));
  }
  return text;
}

// The files the command holds open, closed whatever way it ends.
struct Opened {
  explicit Opened(files::FileSystem &fs) : fs(fs) {}
  ~Opened() {
    for (files::Handle handle : {lock.file, record.file, place.directory}) {
      if (handle != files::kNoFile) {
        fs.Close(handle);
      }
    }
  }
  Opened(const Opened &) = delete;
  Opened &operator=(const Opened &) = delete;
  files::FileSystem &fs;
  files::Place place;
  files::OpenFile record, lock;
};

int RunPrepareBoard(const std::string &directory) {
  std::error_code not_there;
  if (!std::filesystem::is_directory(directory, not_there)) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                directory + ": no directory");
  }
  files::FileSystem &fs = files::PlatformFileSystem();
  Opened opened(fs);
  const std::string record_path = record_names::RecordIn(directory);
  const auto unusable = [&](const std::string &what, files::Error error) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                what + ": " + files::ErrorText(error));
  };
  files::Error error = fs.Find(record_path, opened.place);
  if (error != files::Error::kNone) {
    return unusable(record_path, error);
  }
  error = fs.Open(opened.place, opened.place.name, opened.record);
  if (error == files::Error::kIsLink) {
    // The lock that counts is the one beside where a trusted link leads.
    error = fs.FollowLink(opened.place);
    if (error == files::Error::kNone) {
      error = fs.Open(opened.place, opened.place.name, opened.record);
    }
  }
  const std::string record_name =
      opened.place.directory_path + opened.place.name;
  if (error == files::Error::kMissing) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                record_name +
                    ": missing; the lock file takes its owner, group and "
                    "permissions from the record, so make the record first, "
                    "as its writers should have it");
  }
  if (error != files::Error::kNone) {
    return unusable(record_name, error);
  }
  const unsigned wanted = files::LockFileMode(opened.record.mode);
  if (wanted == 0) {
    return unusable(record_name, files::Error::kReadOnly);
  }

  const std::string lock_name = opened.place.name + record_names::kLockSuffix;
  const std::string lock_path = opened.place.directory_path + lock_name;
  bool created = false;
  error = fs.OpenOrCreate(opened.place, lock_name, opened.lock, created);
  if (error == files::Error::kReadOnly) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                lock_path +
                    ": this user may not make it; run prepare-board as root "
                    "or as the board directory's owner");
  }
  if (error != files::Error::kNone) {
    return unusable(lock_path, error);
  }
  if (opened.lock.links != 1) {
    return unusable(lock_path, files::Error::kHardLinked);
  }
  // Another user's lock file may be held open by that user, whatever its
  // permissions become: it is theirs to remove, not to take over.
  const files::Identity self = fs.Self();
  files::OpenFile holder;
  (void)fs.DescribeDirectory(opened.place, holder);
  const std::uint32_t owner = opened.lock.owner;
  if (owner != self.user && owner != 0 && owner != opened.record.owner &&
      owner != holder.owner) {
    return Fail(ExitStatus::kUnusableFile, kCommand,
                lock_path + ": " + files::ErrorText(files::Error::kOtherOwner) +
                    " (user " + std::to_string(owner) +
                    "), who may hold it open; remove it and run "
                    "prepare-board again");
  }

  const bool root = self.user == 0;
  const std::uint32_t new_owner = root ? opened.record.owner : owner;
  if (opened.lock.group != opened.record.group || new_owner != owner) {
    error = fs.SetOwner(opened.lock.file,
                        new_owner != owner ? new_owner : files::kNoOwner,
                        opened.record.group);
    if (error != files::Error::kNone) {
      return Fail(ExitStatus::kUnusableFile, kCommand,
                  lock_path + ": cannot give it the record's group " +
                      std::to_string(opened.record.group) + " (" +
                      files::ErrorText(error) +
                      "); run prepare-board as "
                      "root or as a member of that group");
    }
  }
  if (opened.lock.mode != wanted) {
    error = fs.SetMode(opened.lock.file, wanted);
    if (error != files::Error::kNone) {
      return unusable(lock_path, error);
    }
  }
  std::cout << hosting::TerminalText(lock_path) << ": "
            << (created ? "made" : "checked") << ", owner " << new_owner
            << ", group " << opened.record.group << ", mode " << Octal(wanted)
            << ": the record's writers may take it, and one who may only "
               "read the record cannot hold a save up\n";
  return ToInt(ExitStatus::kDone);
}

} // namespace

Command PrepareBoardCommand() {
  auto directory = std::make_shared<std::string>();
  Command command;
  command.name = kCommand;
  command.summary =
      "Make a board's lock file (call_cnt.cfg.lock) for writers who may not "
      "make files in the board directory, with the record's owner and group "
      "and read and write for exactly those who may write the record; one "
      "already there is checked and given them.  Run as root or as the "
      "directory's owner.";
  hosting::OptionRow &dir = command.options.Text(
      "DIR", *directory, "the board directory, where call_cnt.cfg is");
  dir.value = "PATH";
  dir.kind = hosting::ValueKind::kDirectory;
  dir.required = true;
  command.run = [directory] { return RunPrepareBoard(*directory); };
  return command;
}

} // namespace ventrik_host
