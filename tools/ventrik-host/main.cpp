// ventrik-host: plays the bulletin-board host for plug-in modules.
#include <iostream>
#include <vector>

#include "tools/hosting/terminal_stream.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/command_line.h"

int main(int argc, char **argv) {
  // Whatever is printed, no byte of it drives the terminal.
  hosting::TerminalStream safe_out(std::cout);
  hosting::TerminalStream safe_err(std::cerr);
  std::vector<ventrik_host::Command> commands = ventrik_host::Commands();
  return ventrik_host::RunCommandLine(argc, argv, commands);
}
