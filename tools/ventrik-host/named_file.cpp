// Files named on the command line, checked before they are used.
#include "tools/ventrik-host/named_file.h"

#include <filesystem>
#include <system_error>

namespace ventrik_host {

// Turns the kind of thing a path leads to into a sentence for the user, or an empty string for a
// regular file. fs::status follows links, so a link is judged by its target.
std::string UnusableFile(const std::string &path) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    return "an empty name is no file";
  }
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Asked before ec, which may be set for a missing path too and would give the vaguer "cannot
  // reach".
  if (status.type() == fs::file_type::not_found) {
    return path + " is missing: there is no such file";
  }
  if (ec) {
    return "cannot reach " + path + ": " + ec.message();
  }
  switch (status.type()) {
  case fs::file_type::regular:
    return {};
  case fs::file_type::directory:
    return path + " is a directory, not a file";
  case fs::file_type::fifo:
    return path + " is a named pipe, not a file";
  case fs::file_type::character:
  case fs::file_type::block:
    return path + " is a device, not a file";
  case fs::file_type::socket:
    return path + " is a socket, not a file";
  default:
    return path + " is not a regular file";
  }
}

} // namespace ventrik_host
