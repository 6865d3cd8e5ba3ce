// One call on one slot, the way the host runs a plug-in for a caller.
#include "tools/hosting/one_call.h"

namespace hosting {

// Runs one call from start to end on a board of its own and gathers what the module answered. The
// window callback only notes how each window was left, and the notes are told to the module after
// PLUGPROCESS returns and before the hang-up.
CallOutcome
RunOneCall(const PluginModule &module, const CallSetup &setup,
           const std::function<WindowEnd(const tarselw::Dialog &)> &show) {
  StandInBoard board(module, setup.board);
  board.OnServiceCall(setup.trace);
  CallOutcome outcome;
  std::vector<WindowEnd> ends;
  board.OnWindow([&](LPSLOT, const tarselw::Dialog &dialog) {
    outcome.window_shown = true;
    if (show) {
      const WindowEnd end = show(dialog);
      if (end.by != WindowEnd::By::kNobody) {
        ends.push_back(end);
      }
    }
  });

  board.Start();
  const Arrival arrival = board.Arrive(setup.slot, setup.caller);
  LPSLOT slot = arrival.slot;
  outcome.type = arrival.type;
  outcome.process = board.PLUGPROCESS(slot);
  // Caption and caller are taken before the answers below are told, so what PLUGBUTTON or
  // PLUGDIALOG changes there is not in the outcome.
  outcome.caption = board.Caption(slot);
  outcome.caller = board.Caller(slot);
  for (const WindowEnd &end : ends) {
    WindowAnswer answer;
    answer.end = end;
    if (end.by == WindowEnd::By::kButton) {
      answer.button = board.PLUGBUTTON(slot, end.button);
    }
    answer.dialog = board.PLUGDIALOG(
        slot, end.by == WindowEnd::By::kButton ? end.button : kCancelResult);
    outcome.answers.push_back(answer);
  }
  board.HangUp(slot);
  board.End();
  return outcome;
}

} // namespace hosting
