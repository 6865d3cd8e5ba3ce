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

// How long a host waits for the others to come, and to finish a stage.
inline constexpr std::chrono::seconds kMeetWait{60};

class ShareScratch {
public:
  explicit ShareScratch(files::FileSystem &fs) : fs_(fs) {}
  ~ShareScratch();
  ShareScratch(const ShareScratch &) = delete;
  ShareScratch &operator=(const ShareScratch &) = delete;

  // Makes the scratch directory `path`, or takes the one another host of
  // the same check made a moment ago.
  result::Result<void> Open(const std::filesystem::path &path);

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
  // Waits at most `wait` until `count` hosts reached `stage`.
  bool Meet(const std::string &stage, std::size_t count,
            std::chrono::seconds wait) const;
  // Says this host is gone; the last host to go removes the directory.
  void Leave();

private:
  files::FileSystem &fs_;
  std::filesystem::path path_;
  files::Place place_;
  std::string me_;
};

} // namespace ventrik_host
