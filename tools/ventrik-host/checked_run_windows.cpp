// The instrumented copies are built with GCC's sanitizers off Windows only.
#include "tools/ventrik-host/checked_run.h"

#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"

namespace ventrik_host {

result::Result<std::string, int> RunChecked(const std::string &command,
                                            const std::string &) {
  return result::Unexpected(
      Fail(ExitStatus::kBadUsage, command,
           "--checked: a Windows build has no instrumented copy; run the "
           "Linux build of the same sources with --checked"));
}

void CheckedEventBegins(const std::string &) {}

} // namespace ventrik_host
