// Fuzzes a session script's lines with arbitrary bytes: each is read as
// the host program reads it, one line at a time (events, caller options,
// host inputs by keyword, expectations), and whatever comes back must say
// where and why or be an event the event order can judge.  No line may
// crash or hang the reader.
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
  hosting::ScriptReader reader(in, "fuzz");
  hosting::EventOrder order(8);
  for (;;) {
    auto next = reader.Next();
    if (!next) {
      if (next.error().rfind("fuzz:", 0) != 0) {
        std::abort(); // an error names its place
      }
      break;
    }
    if (!*next) {
      break;
    }
    (void)hosting::EventName((*next)->what);
    if (!order.Take(**next)) {
      break;
    }
  }
  // The same bytes as one assignment of each kind.
  tarselw::UserRecord caller;
  tarselw::BoardSettings board;
  (void)hosting::SetUserInput(caller, text);
  (void)hosting::SetBoardInput(board, text);
  (void)hosting::ParseClock(text);
  return 0;
}
