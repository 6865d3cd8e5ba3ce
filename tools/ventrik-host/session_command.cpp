// The "session" subcommand: several callers on several lines, from a script
// file and the command line, with the broadcasts a host sends.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "tools/hosting/plugin_module.h"
#include "tools/hosting/session.h"
#include "tools/hosting/session_script.h"
#include "tools/ventrik-host/command.h"

namespace ventrik_host {
namespace {

struct SessionArgs {
  std::string module = DefaultModulePath();
  std::string script;
  std::vector<std::string> events;
  std::string dir;
  SessionOptions options;
};

int RunSessionCommand(SessionArgs &args) {
  std::vector<SessionEvent> events;
  if (!args.script.empty()) {
    ScriptParse parsed;
    if (args.script == "-") {
      parsed = ParseScript(std::cin, "<stdin>");
    } else {
      std::ifstream in(args.script);
      if (!in) {
        std::cerr << "ventrik-host: cannot read " << args.script << '\n';
        return 2;
      }
      parsed = ParseScript(in, args.script);
    }
    if (!parsed.error.empty()) {
      std::cerr << "ventrik-host: " << parsed.error << '\n';
      return 2;
    }
    events = std::move(parsed.events);
  }
  for (const std::string &text : args.events) {
    EventParse parsed = ParseEvent(text);
    if (!parsed.error.empty()) {
      std::cerr << "ventrik-host: --event: " << parsed.error << '\n';
      return 2;
    }
    if (parsed.event) {
      events.push_back(std::move(*parsed.event));
    }
  }
  if (const std::string why = CheckEvents(events); !why.empty()) {
    std::cerr << "ventrik-host: " << why << '\n';
    return 2;
  }

  // The module is found before the directory changes, so a relative path
  // means what it meant on the command line.
  std::error_code ec;
  const std::string module_path =
      std::filesystem::absolute(args.module, ec).string();
  PluginModule module(ec ? args.module : module_path);
  if (!module.IsOpen()) {
    std::cerr << "ventrik-host: " << module.Error() << '\n';
    return 2;
  }
  if (!args.dir.empty()) {
    std::filesystem::current_path(args.dir, ec);
    if (ec) {
      std::cerr << "ventrik-host: cannot work in " << args.dir << ": "
                << ec.message() << '\n';
      return 2;
    }
  }
  return RunSession(module, events, args.options, std::cout);
}

} // namespace

Command AddSessionCommand(CLI::App &app) {
  auto args = std::make_shared<SessionArgs>();
  CLI::App *sub = app.add_subcommand(
      "session",
      "Run callers on several lines: each call creates the line's object, "
      "announces the caller to the others and runs it; each hang-up "
      "announces the leave and destroys the object.  Events come from "
      "SCRIPT, then from --event, one per line:\n"
      "  call LINE [--id N] [--first T] [--middle T] [--last T] "
      "[--handle T]\n"
      "  hangup LINE\n"
      "Callers still on at the end hang up.");
  sub->add_option("script", args->script,
                  "A file of events, one per line ('-' for standard input; "
                  "'#' starts a comment line)");
  sub->add_option("-e,--event", args->events,
                  "One more event, after the script's")
      ->allow_extra_args(false);
  sub->add_option("-m,--module", args->module, "The plug-in module to load")
      ->capture_default_str();
  sub->add_option("-C,--dir", args->dir,
                  "Work in this directory (where the call counter keeps "
                  "call_cnt.cfg)")
      ->check(CLI::ExistingDirectory);
  sub->add_option("--board", args->options.board_name, "The board's name")
      ->capture_default_str();
  sub->add_flag("--trace", args->options.trace,
                "Print every entry-point call and every service the module "
                "calls, with arguments and results, in order");
  return {sub, [args] { return RunSessionCommand(*args); }};
}

} // namespace ventrik_host
