// One call on one slot, the way the host runs a plug-in for a caller.
#include "tools/hosting/one_call.h"

namespace hosting {

CallOutcome
RunOneCall(const PluginModule &module, const CallSetup &setup,
           const std::function<void(const tarselw::Dialog &)> &show) {
  StandInBoard board(module, setup.board);
  board.OnServiceCall(setup.trace);
  CallOutcome outcome;
  board.OnWindow([&](LPSLOT, const tarselw::Dialog &dialog) {
    outcome.window_shown = true;
    if (show) {
      show(dialog);
    }
  });

  LPSLOT slot = board.Open(setup.slot, setup.caller);
  board.Start();
  char title[PLUG_TITLE_BUFFER_SIZE] = {};
  outcome.type = board.PLUGTYPE(slot, title);
  outcome.process = board.PLUGPROCESS(slot);
  outcome.caption = board.Caption(slot);
  outcome.caller = board.Caller(slot);
  board.PLUGDESTROY(slot);
  board.End();
  board.Close(slot);
  return outcome;
}

} // namespace hosting
