// Fuzzes a session script's lines with arbitrary bytes: each is read as
// the host program reads it (events, caller options, host inputs by
// keyword, expectations), and whatever comes back must say where and why
// or be an event CheckEvents can judge.  No line may crash or hang the
// reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/hosting/host_inputs.h"
#include "tools/hosting/session_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::istringstream in(text);
  const hosting::ScriptParse parsed = hosting::ParseScript(in, "fuzz");
  if (!parsed.error.empty() && parsed.error.rfind("fuzz:", 0) != 0) {
    std::abort(); // an error names its place
  }
  (void)hosting::CheckEvents(parsed.events);
  // The same bytes as one assignment of each kind.
  tarselw::UserRecord caller;
  tarselw::BoardSettings board;
  (void)hosting::SetUserInput(caller, text);
  (void)hosting::SetBoardInput(board, text);
  std::string error;
  (void)hosting::ParseClock(text, error);
  return 0;
}
