// Strays of a check: the validator as child subreaper, and its descendants
// read from /proc/PID/task/TID/children.
#include "tools/validator/stray_processes.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace validator {
namespace {

// The children of every thread of process `proc` ("self" or a pid).
std::vector<pid_t> ChildrenOf(const std::string &proc) {
  std::vector<pid_t> out;
  std::error_code ec;
  const std::filesystem::path tasks = "/proc/" + proc + "/task";
  for (std::filesystem::directory_iterator it(tasks, ec), end; !ec && it != end;
       it.increment(ec)) {
    // A process can end between the listing and this read; the file then fails to open and adds
    // nothing. The file holds pids separated by spaces, so reading numbers until one fails takes
    // in the whole list.
    std::ifstream file(it->path() / "children");
    long pid = 0;
    while (file >> pid) {
      out.push_back(static_cast<pid_t>(pid));
    }
  }
  return out;
}

struct ProcessStat {
  std::string name;
  char state = 0;
};

// pid (name) state ...; the name may hold anything.
bool ReadStat(pid_t pid, ProcessStat &stat) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(file, line);
  const std::size_t open = line.find('(');
  // The last ')' ends the name, because the name may hold brackets itself: "12 (a) b) S 1" gives
  // the name "a) b" and the state 'S'. A process that is gone gives an empty line, so no bracket
  // is found and the answer is false.
  const std::size_t close = line.rfind(')');
  if (open == line.npos || close == line.npos || close < open) {
    return false;
  }
  stat.name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  return static_cast<bool>(rest >> stat.state);
}

} // namespace

StrayWatch::StrayWatch() {
  ::prctl(PR_GET_CHILD_SUBREAPER, &was_subreaper_);
  // A validator that was a subreaper already stays one: the destructor turns off only what was
  // turned on here.
  if (was_subreaper_ == 0) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  for (pid_t pid : ChildrenOf("self")) {
    before_.insert(pid);
  }
}

StrayWatch::~StrayWatch() {
  if (was_subreaper_ == 0) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  }
}

std::vector<pid_t> StrayWatch::NewChildren() const {
  std::vector<pid_t> out;
  for (pid_t pid : ChildrenOf("self")) {
    if (!before_.contains(pid)) {
      out.push_back(pid);
    }
  }
  return out;
}

std::vector<std::string> StrayWatch::Running() const {
  std::vector<std::string> out;
  std::set<pid_t> seen;
  std::vector<pid_t> pending = NewChildren();
  while (!pending.empty()) {
    const pid_t pid = pending.back();
    pending.pop_back();
    // The tree changes while it is walked, and an orphan that moves up can be met under two
    // parents. The set keeps it from being listed or followed twice.
    if (!seen.insert(pid).second) {
      continue;
    }
    ProcessStat stat;
    if (ReadStat(pid, stat) && stat.state != 'Z' && stat.state != 'X') {
      out.push_back(stat.name + " (pid " + std::to_string(pid) + ")");
    }
    // The walk goes on below a process left out of the list too.
    for (pid_t child : ChildrenOf(std::to_string(pid))) {
      pending.push_back(child);
    }
  }
  return out;
}

void StrayWatch::KillAll() const {
  // Each round ends a generation; a bound keeps a fork storm from holding
  // the validator forever.
  for (int round = 0; round < 1000; ++round) {
    const std::vector<pid_t> children = NewChildren();
    if (children.empty()) {
      return;
    }
    for (pid_t pid : children) {
      ::kill(pid, SIGKILL);
    }
    // Signals go to the whole generation before the first wait. The wait removes each pid from the
    // children list, so the next round reads only processes that came up since. Only an
    // interrupted wait is repeated.
    for (pid_t pid : children) {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
}

} // namespace validator
