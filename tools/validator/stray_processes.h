// The processes a check's child leaves behind, found from the validator's
// own descendants, whatever else runs on the machine.
//
// While a watch lives, the validator is the reaper of every orphan below
// it (a child subreaper), so a process the module started stays below it
// even after its parent ends, and even in a process group or session of
// its own.  Finding them reads only the children lists of the validator
// and of those processes.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

namespace validator {

class StrayWatch {
public:
  // Notes the children the validator has already, which are not strays.
  StrayWatch();
  ~StrayWatch();
  StrayWatch(const StrayWatch &) = delete;
  StrayWatch &operator=(const StrayWatch &) = delete;

  // The live processes below the validator that came after the watch
  // began, as "name (pid N)"; finished ones not yet reaped are left out.
  std::vector<std::string> Running() const;

  // Kills and reaps them all, one generation at a time: only the
  // validator's own unreaped children are signalled, whose ids cannot
  // have passed to another process, and the children of each killed one
  // fall to the validator for the next round.
  void KillAll() const;

private:
  std::vector<pid_t> NewChildren() const;

  std::set<pid_t> before_;
  int was_subreaper_ = 0;
};

} // namespace validator
