// Rewriting a whole file durably: a new file, then one atomic replacement.
#include "callcounter/durable_replace.h"

bool ReplaceWholeFile(files::FileSystem &fs, const std::string &path,
                      std::string_view contents) noexcept {
  std::string temporary;
  const files::Handle file = fs.CreateBeside(path, temporary);
  if (file == files::kNoFile) {
    return false;
  }
  // The contents go out in one write, so there is nothing buffered to
  // flush before the sync.
  bool written =
      fs.Write(file, contents.data(), contents.size()) && fs.Sync(file);
  written = fs.Close(file) && written;
  if (!written || !fs.Replace(temporary, path)) {
    fs.Remove(temporary);
    return false;
  }
  // The new contents are in place now; without this sync a power loss
  // could still bring back the old name.
  return fs.SyncDirectoryOf(path);
}
