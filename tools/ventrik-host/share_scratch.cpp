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

result::Result<void> ShareScratch::Open(const fsys::path &path,
                                        unsigned hosts) {
  const std::string leftover =
      path.string() +
      " is there already: another check is running, or one was stopped; "
      "remove it when none runs";
  std::error_code error;
  const bool made = fsys::create_directory(path, error);
  if (!error && !made && hosts == 1) {
    return result::Unexpected(leftover);
  }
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
    if (made) { // no host knows of it: it would refuse every later check
      fsys::remove(path, error);
    }
    return result::Unexpected(path.string() + ": " + files::ErrorText(found));
  }
  place_.name.clear();
  path_ = path;
  me_ = HostAndProcess();
  if (made) {
    if (auto marked = Mark("made"); !marked) {
      fs_.Close(place_.directory);
      place_.directory = files::kNoFile;
      fsys::remove_all(path, error);
      return marked;
    }
    return {};
  }
  if (auto joined = Join(hosts); !joined) {
    (void)fs_.Remove(place_, "joined-" + me_, files::kNoOwner);
    fs_.Close(place_.directory);
    place_.directory = files::kNoFile;
    return result::Unexpected(leftover + " (" + joined.error() + ")");
  }
  return {};
}

// Another host made the directory: it is this check's only while the
// check is starting, that is while it has fewer hosts than it waits for,
// and its maker's mark is no older than the wait by the share's own clock
// (the times of two files made on the share, whatever the hosts' clocks
// say).
result::Result<void> ShareScratch::Join(unsigned hosts) {
  std::vector<std::string> maker = Marks("made");
  for (int look = 0; maker.empty() && look < 60; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    maker = Marks("made");
  }
  if (maker.empty()) {
    return result::Unexpected("no host says it made it");
  }
  if (Marks("host").size() >= hosts) {
    return result::Unexpected("it has its " + std::to_string(hosts) +
                              " hosts already");
  }
  if (auto marked = Mark("joined"); !marked) {
    return marked;
  }
  std::error_code error;
  const auto made_at =
      fsys::last_write_time(path_ / ("made-" + maker[0]), error);
  const auto joined_at =
      error ? made_at : fsys::last_write_time(path_ / ("joined-" + me_), error);
  if (error) {
    return result::Unexpected(error.message());
  }
  if (joined_at - made_at > wait_) {
    return result::Unexpected(
        "made " +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                           joined_at - made_at)
                           .count()) +
        " s ago, longer than a host waits for the others");
  }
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

bool ShareScratch::Meet(const std::string &stage, std::size_t count) const {
  const auto deadline = std::chrono::steady_clock::now() + wait_;
  while (Marks(stage).size() < count) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void ShareScratch::Leave(bool stopped) {
  (void)Mark("left");
  if (!stopped && Marks("left").size() < Marks("host").size()) {
    return; // the last host to leave removes it all
  }
  fs_.Close(place_.directory);
  place_.directory = files::kNoFile;
  std::error_code error;
  fsys::remove_all(path_, error);
}

} // namespace ventrik_host
