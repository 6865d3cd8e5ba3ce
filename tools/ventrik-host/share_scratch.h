// The scratch directory "check-share" works in, inside the directory it
// checks, and the hosts of one check meeting there.  A host says how far
// it got with an empty file named for the stage and for itself
// ("host-NAME", "ready-NAME", ...), so that every host sees the others'
// progress through the share alone.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "result/result.h"

namespace ventrik_host {

// How long a host waits for the others to come, and to finish a stage,
// unless told otherwise (--wait).
inline constexpr std::chrono::seconds kDefaultMeetWait{60};

class ShareScratch {
public:
  ShareScratch(files::FileSystem &fs, std::chrono::seconds wait)
      : fs_(fs), wait_(wait) {}
  ~ShareScratch();
  ShareScratch(const ShareScratch &) = delete;
  ShareScratch &operator=(const ShareScratch &) = delete;

  // Makes the scratch directory `path`, or, for a check of several
  // `hosts`, joins the one another host of the same check made a moment
  // ago.  One a stopped check left is refused, whatever `hosts` is.
  result::Result<void> Open(const std::filesystem::path &path, unsigned hosts);

  // How long a host waits for the others at each stage.
  std::chrono::seconds Wait() const { return wait_; }
  // The file system the scratch directory is reached through.
  files::FileSystem &Files() const { return fs_; }
  // The scratch directory, held open (its name is empty).
  const files::Place &Place() const { return place_; }
  // A file of the scratch directory as a path.
  std::string PathOf(const std::string &name) const;
  // This host and process, as a part of a file name.
  const std::string &Me() const { return me_; }

  // Says this host reached `stage`: the empty file "STAGE-ME", or
  // "STAGE-ME-DETAIL" with a detail.
  result::Result<void> Mark(const std::string &stage,
                            const std::string &detail = "");
  // The names of the files of `stage`, without "STAGE-".
  std::vector<std::string> Marks(const std::string &stage) const;
  // Waits at most Wait() until `count` hosts reached `stage`.
  bool Meet(const std::string &stage, std::size_t count) const;
  // Says this host is gone; the last host to go removes the directory, and
  // so does one that knows the others `stopped`.
  void Leave(bool stopped);

private:
  result::Result<void> Join(unsigned hosts);

  files::FileSystem &fs_;
  std::chrono::seconds wait_;
  std::filesystem::path path_;
  files::Place place_;
  std::string me_;
};

} // namespace ventrik_host
