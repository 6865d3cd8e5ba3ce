// A board's record without its lock file, or a lock file that others may
// give another name: nothing else of the board is looked at, and nothing
// is changed.
#include "tools/ventrik-host/board_lock_note.h"

#include <fstream>

#include "callcounter/record_names.h"

namespace ventrik_host {
namespace {

// Who besides its owner may give the lock file another name: with the
// system's protected hard links (fs.protected_hardlinks 1), whoever may
// read and write it; without, anyone who may write a directory on its
// file system.  Empty when only its owner may.
std::string WhoMayLink(const files::OpenFile &lock) {
  char protection = '?';
  std::ifstream("/proc/sys/fs/protected_hardlinks") >> protection;
  if (protection == '0') {
    return "anyone who may write a directory on its file system (the "
           "system's fs.protected_hardlinks is 0)";
  }
  constexpr unsigned kGroupReadWrite = 0060, kOthersReadWrite = 0006;
  if ((lock.mode & kOthersReadWrite) == kOthersReadWrite) {
    return "anyone (it may be read and written by all)";
  }
  if ((lock.mode & kGroupReadWrite) == kGroupReadWrite) {
    return "the members of its group " + std::to_string(lock.group) +
           " (it may be read and written by the group)";
  }
  return {};
}

} // namespace

std::string BoardLockNote(files::FileSystem &fs, const std::string &directory) {
  const std::string record = record_names::RecordIn(directory);
  files::Place place;
  if (fs.Find(record, place) != files::Error::kNone) {
    return {};
  }
  const std::string lock = place.name + record_names::kLockSuffix;
  const bool lacking =
      fs.Presence(place, place.name) == files::Error::kExists &&
      fs.Presence(place, lock) == files::Error::kMissing;
  files::OpenFile lock_file;
  const bool opened =
      !lacking && fs.Open(place, lock, lock_file) == files::Error::kNone;
  if (opened) {
    fs.Close(lock_file.file);
  }
  fs.Close(place.directory);
  // A hard link of the lock file stops every save until it is gone.
  const std::string lock_path = record + record_names::kLockSuffix;
  if (opened && lock_file.links > 1) {
    return lock_path + " has other hard links: every call refuses it, and "
                       "no count is saved until they are removed";
  }
  if (opened) {
    const std::string who = WhoMayLink(lock_file);
    return who.empty()
               ? std::string()
               : "besides its owner, " + who + " may give " + lock_path +
                     " another name (a hard link), which stops every save "
                     "until it is removed";
  }
  if (!lacking) {
    return {};
  }
  return record + " has no " + lock +
         " beside it: writers who may not make files in " + directory +
         " would lock the record itself, which anyone who may read it can "
         "hold, and so hold every save up; make it for them with "
         "\"ventrik-host prepare-board " +
         directory + "\"";
}

} // namespace ventrik_host
