// `ventrik-host probe`: the entry points of a module, each called once.
#include <iostream>
#include <memory>

#include "tools/hosting/plugin_module.h"
#include "tools/hosting/probe.h"
#include "tools/ventrik-host/board_options.h"
#include "tools/ventrik-host/command.h"

namespace ventrik_host {

Command AddProbeCommand(CLI::App &app) {
  auto module_path = std::make_shared<std::string>(DefaultModulePath());
  auto directory = std::make_shared<std::string>();
  CLI::App *sub = app.add_subcommand(
      "probe", "Call every entry point of a module once, for one slot, and "
               "print what each returned.");
  sub->footer("PLUGPROCESS runs too, so the call counter counts a call in "
              "the board directory.\n\nExample:\n  ventrik-host probe "
              "--dir scratch/board build/default/Ventrik.so");
  sub->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  sub->add_option("module", *module_path,
                  "The plug-in module to load (or -m/--module)")
      ->capture_default_str();
  sub->add_option("-m,--module", *module_path, "The plug-in module to load");
  sub->add_option("-d,--dir,-C", *directory,
                  "Board directory, the host's current directory (created "
                  "when missing); the current directory by default");
  return {sub, [module_path, directory] {
            int status = 0;
            const auto module = LoadModule(*module_path, "probe", status);
            if (!module) {
              return status;
            }
            if (const int entered = EnterBoardDirectory(*directory, "probe");
                entered != 0) {
              return entered;
            }
            return hosting::RunProbe(*module, std::cout);
          }};
}

} // namespace ventrik_host
