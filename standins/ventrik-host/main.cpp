// ventrik-host: plays the bulletin-board host for plug-in modules.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "plugin_module.h"
#include "probe.h"

namespace {

// Modules are looked for beside the program, where the build puts them.
std::string DefaultModule() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return "Ventrik.so";
  }
  return (self.parent_path() / "Ventrik.so").string();
}

} // namespace

int main(int argc, char **argv) {
  CLI::App app{"ventrik-host: a stand-in bulletin-board host that loads a "
               "plug-in module and drives it through its entry points."};
  app.require_subcommand(1);

  std::string module_path = DefaultModule();
  auto *probe = app.add_subcommand(
      "probe", "Call every entry point of a module once and print what each "
               "returned.");
  probe->add_option("module", module_path, "The plug-in module to load")
      ->capture_default_str();

  CLI11_PARSE(app, argc, argv);

  ventrik_host::PluginModule module(module_path);
  if (!module.IsOpen()) {
    std::cerr << "ventrik-host: " << module.Error() << '\n';
    return 2;
  }
  if (probe->parsed()) {
    return ventrik_host::RunProbe(module, std::cout);
  }
  return 0;
}
