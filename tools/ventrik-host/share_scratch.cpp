// The scratch directory of "check-share" and the hosts meeting in it.
#include "tools/ventrik-host/share_scratch.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cctype>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace ventrik_host {
namespace {

namespace fsys = std::filesystem;

// This host and process, as a part of a file name.
std::string HostAndProcess() {
  std::string host;
#ifdef _WIN32
  const char *name = std::getenv("COMPUTERNAME");
  host = name != nullptr ? name : "";
  const unsigned long process = static_cast<unsigned long>(::_getpid());
#else
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) == 0) {
    host = name;
  }
  const unsigned long process = static_cast<unsigned long>(::getpid());
#endif
  host = host.substr(0, 64);
  for (char &c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' &&
        c != '_') {
      c = '_';
    }
  }
  return (host.empty() ? std::string("host") : host) + "-" +
         std::to_string(process);
}

} // namespace

ShareScratch::~ShareScratch() {
  if (place_.directory != files::kNoFile) {
    fs_.Close(place_.directory);
  }
}

result::Result<void> ShareScratch::Open(const fsys::path &path) {
  std::error_code error;
  fsys::create_directory(path, error);
  // Made by another host a moment ago: a share may take a while to show
  // it here.
  for (int look = 0; error && look < 50; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    error.clear();
    if (!fsys::is_directory(path, error) && !error) {
      error = std::make_error_code(std::errc::not_a_directory);
    }
  }
  if (error) {
    return result::Unexpected("cannot make " + path.string() + ": " +
                              error.message());
  }
  // The directory is reached as the record update reaches a record's: by
  // the path once, then through the directory held open.
  const files::Error found = fs_.Find((path / "record").string(), place_);
  if (found != files::Error::kNone) {
    return result::Unexpected(path.string() + ": " + files::ErrorText(found));
  }
  place_.name.clear();
  path_ = path;
  me_ = HostAndProcess();
  return {};
}

std::string ShareScratch::PathOf(const std::string &name) const {
  return (path_ / name).string();
}

result::Result<void> ShareScratch::Mark(const std::string &stage,
                                        const std::string &detail) {
  const std::string name =
      stage + "-" + me_ + (detail.empty() ? "" : "-" + detail);
  files::Handle file = files::kNoFile;
  const files::Error error =
      fs_.CreateExclusive(place_, name, files::FileSystem::kUsualMode, file);
  if (error != files::Error::kNone) {
    return result::Unexpected("creating " + name + ": " +
                              files::ErrorText(error));
  }
  const files::Error closed = fs_.Close(file);
  if (closed != files::Error::kNone) {
    return result::Unexpected("closing " + name + ": " +
                              files::ErrorText(closed));
  }
  return {};
}

std::vector<std::string> ShareScratch::Marks(const std::string &stage) const {
  const std::string prefix = stage + "-";
  std::vector<std::string> names;
  std::error_code error;
  for (fsys::directory_iterator entry(path_, error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) {
      names.push_back(name.substr(prefix.size()));
    }
  }
  return names;
}

bool ShareScratch::Meet(const std::string &stage, std::size_t count,
                        std::chrono::seconds wait) const {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (Marks(stage).size() < count) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void ShareScratch::Leave() {
  (void)Mark("left");
  if (Marks("left").size() < Marks("host").size()) {
    return; // the last host to leave removes it all
  }
  fs_.Close(place_.directory);
  place_.directory = files::kNoFile;
  std::error_code error;
  fsys::remove_all(path_, error);
}

} // namespace ventrik_host
