// One call on one slot, the way the host runs a plug-in for a caller.
#include "tools/hosting/one_call.h"

namespace hosting {

CallOutcome
RunOneCall(const PluginModule &module, const CallSetup &setup,
           const std::function<void(const tarselw::Dialog &)> &show) {
  tarselw::Host &host = tarselw::Host::Instance();
  host.Reset();
  host.Board() = setup.board;
  if (setup.clock) {
    host.SetClock(*setup.clock);
  }
  if (setup.trace) {
    host.OnServiceCall(setup.trace);
  }
  LPSLOT slot = host.OpenSlot(setup.slot);
  host.User(slot) = setup.caller;

  CallOutcome outcome;
  host.OnExecDialog([&](LPSLOT, const tarselw::Dialog &dialog) {
    outcome.window_shown = true;
    if (show) {
      show(dialog);
    }
  });

  const EntryPoints &e = module.Entry();
  char command_line[] = "";
  e.LIBMAIN(nullptr, 0, 0, command_line);
  char title[PLUG_TITLE_BUFFER_SIZE] = {};
  outcome.type = e.PLUGTYPE(slot, title);
  outcome.process = e.PLUGPROCESS(slot);
  outcome.caption = host.Caption(slot);
  e.PLUGDESTROY(slot);
  e.WEP(0);

  host.OnExecDialog(nullptr);
  host.OnServiceCall(nullptr);
  host.CloseSlot(slot);
  return outcome;
}

} // namespace hosting
