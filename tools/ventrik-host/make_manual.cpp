// make-ventrik-host-manual PAGE COMPLETION: writes the program's manual
// page and its bash completion, at build time, from the commands the
// program itself is built with.
#include <fstream>
#include <iostream>

#include "tools/ventrik-host/manual.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: make-ventrik-host-manual PAGE COMPLETION\n";
    return 2;
  }
  const std::vector<ventrik_host::Command> commands = ventrik_host::Commands();
  std::ofstream page(argv[1], std::ios::binary | std::ios::trunc);
  page << ventrik_host::ManualPage(commands);
  std::ofstream completion(argv[2], std::ios::binary | std::ios::trunc);
  completion << ventrik_host::BashCompletion(commands);
  page.close();
  completion.close();
  if (!page || !completion) {
    std::cerr << "make-ventrik-host-manual: cannot write " << argv[1] << " or "
              << argv[2] << '\n';
    return 1;
  }
  return 0;
}
