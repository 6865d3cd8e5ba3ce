// The call counter's record line, read for the one who ran the module.
#include "tools/ventrik-host/record_line.h"

#include "callcounter/record_names.h"
#include "platform/files/platform_file_system.h"

namespace ventrik_host {

// Finds the record by its fixed name, follows a link at most once and only if the file system
// agrees to it, and gives any failure on the way as an empty result.
std::optional<std::string> RecordLine() {
  files::FileSystem &fs = files::PlatformFileSystem();
  files::Place place;
  if (fs.Find(record_names::kRecord, place) != files::Error::kNone) {
    return std::nullopt;
  }
  files::OpenFile file;
  files::Error opened = fs.Open(place, place.name, file);
  if (opened == files::Error::kIsLink &&
      fs.FollowLink(place) == files::Error::kNone) {
    opened = fs.Open(place, place.name, file);
  }
  if (opened == files::Error::kNone) {
    constexpr std::size_t kShown = 200;
    // One byte more than is shown tells a cut line from a whole one: 200 characters and a newline
    // stay as they are, 201 without a newline become 200 and "...".
    char buffer[kShown + 1];
    std::size_t n = 0;
    const files::Error read = fs.Read(file.file, buffer, sizeof buffer, n);
    fs.Close(file.file);
    if (read == files::Error::kNone) {
      std::string record(buffer, n);
      record = record.substr(0, record.find('\n'));
      if (record.size() > kShown) {
        record = record.substr(0, kShown) + "...";
      }
      fs.Close(place.directory);
      return record;
    }
  }
  fs.Close(place.directory);
  return std::nullopt;
}

} // namespace ventrik_host
