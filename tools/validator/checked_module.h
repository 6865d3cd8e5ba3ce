// The module as a check's child process meets it: loaded and started the
// way the host loads it, over the stand-in host, with every service call
// it makes tallied.
//
// A service called for a slot the host never opened is a fault of the
// module whatever the check is about; it is reported when the module is
// put away.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/stand_in_board.h"
#include "tools/validator/check.h"
#include "tools/validator/guarded_buffer.h"

namespace validator {

class CheckedModule {
public:
  // Loads the module, sets up the validation board and calls LIBMAIN with
  // `heap_size`; a module that does not load fails the run and leaves
  // IsOpen() false.
  explicit CheckedModule(CheckRun &run, std::uint16_t heap_size = 0);
  // WEP unless the check ended the module itself, then the unload.
  ~CheckedModule();
  CheckedModule(const CheckedModule &) = delete;
  CheckedModule &operator=(const CheckedModule &) = delete;

  bool IsOpen() const noexcept { return module_.IsOpen(); }
  // The board the module runs on (open modules only), and the only way a
  // check calls its entry points.
  hosting::StandInBoard &Board() noexcept { return *board_; }
  int StartResult() const noexcept { return start_result_; }

  // Opens slot `number` with a caller on the line.
  LPSLOT OpenSlot(std::uint16_t number);
  // PLUGTYPE with a title buffer of the documented size that ends at a
  // guard page, so a module that writes past it crashes there and then.
  // `step` is what the run is told it is doing; empty keeps the caller's.
  std::uint16_t Create(LPSLOT slot,
                       std::string_view step = "PLUGTYPE") noexcept;

  // Calls of `service` since the module was loaded (or since ResetTally).
  int Tally(std::string_view service) const noexcept;
  int TotalCalls() const noexcept { return total_calls_; }
  void ResetTally() noexcept;
  // Shows every service call to `watcher` too, as the module makes it
  // (a text getter before it writes); null for none.
  void WatchCalls(std::function<void(const tarselw::ServiceCall &)> watcher) {
    watcher_ = std::move(watcher);
  }

private:
  void Count(const tarselw::ServiceCall &call);

  CheckRun &run_;
  hosting::PluginModule module_;
  std::optional<hosting::StandInBoard> board_;
  GuardedBuffer title_;
  int start_result_ = 0;
  std::map<std::string, int, std::less<>> tally_;
  int total_calls_ = 0;
  std::function<void(const tarselw::ServiceCall &)> watcher_;
  int unknown_slot_calls_ = 0;
  std::string first_unknown_slot_call_;
};

} // namespace validator
