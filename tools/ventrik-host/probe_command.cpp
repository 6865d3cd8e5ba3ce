// `ventrik-host probe`: the entry points of a module, each called once.
#include <iostream>
#include <memory>

#include "tools/hosting/plugin_module.h"
#include "tools/hosting/probe.h"
#include "tools/ventrik-host/command.h"

namespace ventrik_host {

Command AddProbeCommand(CLI::App &app) {
  auto module_path = std::make_shared<std::string>(DefaultModulePath());
  CLI::App *sub = app.add_subcommand(
      "probe", "Call every entry point of a module once, for one slot, and "
               "print what each returned.");
  sub->add_option("module", *module_path, "The plug-in module to load")
      ->capture_default_str();
  return {sub, [module_path] {
            PluginModule module(*module_path);
            if (!module.IsOpen()) {
              std::cerr << "ventrik-host: " << module.Error() << '\n';
              return 2;
            }
            return RunProbe(module, std::cout);
          }};
}

} // namespace ventrik_host
