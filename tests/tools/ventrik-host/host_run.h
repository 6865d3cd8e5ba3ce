// Runs the built host program as a sysop would, through the shell, and
// hands back its exit status and everything it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct HostRun {
  int status;
  std::string output; // stdout and stderr
};

// A file the program wrote, whole; empty when there is none.
inline std::string Slurp(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// `text` as one shell word, whatever bytes it holds.
inline std::string ShellWord(const std::string &text) {
  std::string out = "'";
  for (const char c : text) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
}

// `arguments` are shell words; standard input is empty.  A `runner`
// (shell words too) runs the program, as `setpriv ...` does.
inline HostRun Host(const std::string &arguments,
                    const std::string &runner = "") {
  const std::string command = (runner.empty() ? "" : runner + " ") +
                              std::string(VENTRIK_BUILD_DIR) +
                              "/ventrik-host " + arguments + " </dev/null 2>&1";
  FILE *pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return {-1, "popen failed"};
  }
  std::string output;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, n);
  }
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
