// A board's record without its lock file: nothing else of the board is
// looked at, and nothing is changed.
#include "tools/ventrik-host/board_lock_note.h"

#include "callcounter/record_names.h"

namespace ventrik_host {

std::string BoardLockNote(files::FileSystem &fs, const std::string &directory) {
  const std::string record =
      (directory.empty() || directory.back() == '/' ? directory
                                                    : directory + "/") +
      record_names::kRecord;
  files::Place place;
  if (fs.Find(record, place) != files::Error::kNone) {
    return {};
  }
  const std::string lock = place.name + record_names::kLockSuffix;
  const bool lacking =
      fs.Presence(place, place.name) == files::Error::kExists &&
      fs.Presence(place, lock) == files::Error::kMissing;
  fs.Close(place.directory);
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
