// ventrik-host new NAME [DIR]: a plug-in project of one's own, copied from
// the kit's template with its name filled in.
//
// The template (share/ventrik/template in the kit, beside bin/) holds a
// plug-in class with one window, a session script with expectations, a
// validator test and presets for this machine and for Windows.  Every
// "@PLUGIN_NAME@" (the module's name as given), "@PLUGIN_CLASS@" (its
// class, "who-is-online" becomes "WhoIsOnline"), "@PLUGIN_FILE@" (its
// source files' name, "who_is_online") and "@VENTRIK_KIT@" (the kit's
// prefix) in a file's name or text is replaced.  Nothing is overwritten:
// the project's folder must be new or empty, and each file is created
// anew.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"

#ifndef VENTRIK_TEMPLATE_FROM_PROGRAM
#error "VENTRIK_TEMPLATE_FROM_PROGRAM is the template's folder from bin/"
#endif
#ifndef VENTRIK_PREFIX_FROM_PROGRAM
#error "VENTRIK_PREFIX_FROM_PROGRAM is the kit's prefix from bin/"
#endif

namespace ventrik_host {
namespace {

namespace fs = std::filesystem;

struct NewOptions {
  std::string name;
  std::string directory;
  std::string template_directory;
};

// A name a module file, a CMake target and a C++ class can all carry:
// a letter, then letters, digits, '-' or '_'.
std::string Unfit(const std::string &name) {
  constexpr std::size_t kLongest = 64;
  if (name.empty() || name.size() > kLongest ||
      !std::isalpha(static_cast<unsigned char>(name.front()))) {
    return "a plug-in's name starts with a letter and has at most 64 "
           "letters, digits, '-' and '_'";
  }
  for (const char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
      return "a plug-in's name has only letters, digits, '-' and '_'";
    }
  }
  // The module's target takes the name: CMake keeps these for its own
  // targets (and the kit one more, with VENTRIK_COVERAGE).
  static const std::set<std::string> kTargetNames = {"all",
                                                     "ALL_BUILD",
                                                     "clean",
                                                     "coverage",
                                                     "edit_cache",
                                                     "help",
                                                     "install",
                                                     "INSTALL",
                                                     "package",
                                                     "PACKAGE",
                                                     "package_source",
                                                     "preinstall",
                                                     "rebuild_cache",
                                                     "RUN_TESTS",
                                                     "test",
                                                     "ZERO_CHECK",
                                                     "list_install_components"};
  if (kTargetNames.count(name) != 0) {
    return "CMake keeps that name for a target of its own";
  }
  return "";
}

// Whether a class of this name, derived from Plugin, would meet a name of
// the kit's in its own scope or beside it and not compile: Plugin itself
// and CreatePlugin, Plugin's operations and members (a member may not be
// named as its class), the host services and their types ("Ts..."), and a
// name in capitals, as the platform's types and macros are (RECT, HDC).
bool MeetsAKitName(const std::string &name) {
  static const std::set<std::string> kPluginNames = {
      "Activate",   "Broadcast",   "Button",       "CheckDLL",   "CheckModule",
      "Command",    "ConnectList", "CreatePlugin", "DLLArgs",    "DLLName",
      "DLLSize",    "DestName",    "Dialog",       "DravelData", "InitLanguage",
      "ModuleSize", "Mouse",       "MultiLingual", "NextDLL",    "Paint",
      "Plugin",     "Process",     "Receive",      "Resize",     "SlotH",
      "Title",      "Type"};
  const bool host_name = name.size() > 2 && name.starts_with("Ts") &&
                         std::isupper(static_cast<unsigned char>(name[2]));
  const bool capitals =
      std::none_of(name.begin(), name.end(),
                   [](unsigned char c) { return std::islower(c) != 0; });
  return kPluginNames.count(name) != 0 || host_name || capitals;
}

// "who-is-online" gives "WhoIsOnline".
std::string BareClassName(const std::string &name) {
  std::string out;
  bool capital = true;
  for (const char c : name) {
    if (c == '-' || c == '_') {
      capital = true;
      continue;
    }
    out += capital
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
               : c;
    capital = false;
  }
  return out;
}

// The class: the bare name, or with "Plugin" after it where the bare name
// would meet one of the kit's ("process" makes ProcessPlugin).
std::string ClassName(const std::string &name) {
  std::string out = BareClassName(name);
  return MeetsAKitName(out) ? out + "Plugin" : out;
}

std::string FileName(std::string name) {
  for (char &c : name) {
    c = c == '-' ? '_' : c;
  }
  return name;
}

std::string Filled(std::string text,
                   const std::vector<std::pair<std::string, std::string>> &by) {
  for (const auto &[token, value] : by) {
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size())) {
      text.replace(at, token.size(), value);
    }
  }
  return text;
}

// Writes `text` to a file that must not be there yet: a file (or a link)
// that appeared since the folder was checked stays as it was.
bool WriteNew(const fs::path &path, const std::string &text) {
#ifdef _WIN32
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) {
    return false;
  }
  std::FILE *file = _wfopen(path.c_str(), L"wb");
#else
  std::FILE *file = std::fopen(path.c_str(), "wbx");
#endif
  if (file == nullptr) {
    return false;
  }
  const bool written =
      std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

fs::path ProgramDirectory() {
  return fs::path(DefaultModulePath()).parent_path();
}

// The kit's prefix as the presets name it.  The presets are read by CMake
// on the machine that builds: run under Wine (the Windows kit on Linux),
// that is the Linux side, so a drive-letter path is turned back into the
// Linux one Wine maps it to.
std::string PresetPath(const fs::path &kit) {
#ifdef _WIN32
  using UnixName = char *(__cdecl *)(const wchar_t *);
  if (HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll")) {
    if (const auto unix_name =
            reinterpret_cast<UnixName>(reinterpret_cast<void *>(
                ::GetProcAddress(kernel, "wine_get_unix_file_name")))) {
      if (char *name = unix_name(kit.c_str())) {
        std::string path(name);
        ::HeapFree(::GetProcessHeap(), 0, name);
        return path;
      }
    }
  }
#endif
  return kit.generic_string();
}

int Run(const NewOptions &options) {
  const std::string command = "new";
  if (const std::string why = Unfit(options.name); !why.empty()) {
    return Fail(ExitStatus::kBadUsage, command,
                "\"" + options.name + "\": " + why);
  }
  std::error_code ec;
  const fs::path from = options.template_directory.empty()
                            ? ProgramDirectory() / VENTRIK_TEMPLATE_FROM_PROGRAM
                            : fs::path(options.template_directory);
  if (!fs::is_directory(fs::symlink_status(from, ec)) &&
      !fs::is_directory(from, ec)) {
    return Fail(ExitStatus::kUnusableFile, command,
                "no template at " + from.string() +
                    " (ventrik-host new runs from an installed kit, or "
                    "is given --template)");
  }
  const fs::path to = options.directory.empty() ? fs::path(options.name)
                                                : fs::path(options.directory);
  if (fs::exists(fs::symlink_status(to, ec))) {
    if (fs::is_symlink(fs::symlink_status(to, ec)) ||
        !fs::is_directory(to, ec) || !fs::is_empty(to, ec)) {
      return Fail(ExitStatus::kUnusableFile, command,
                  to.string() + " is there already and is no empty folder: "
                                "nothing is written over");
    }
  } else if (fs::create_directories(to, ec); ec) {
    return Fail(ExitStatus::kUnusableFile, command,
                "cannot make " + to.string() + ": " + ec.message());
  }

  const fs::path kit = fs::weakly_canonical(
      ProgramDirectory() / VENTRIK_PREFIX_FROM_PROGRAM, ec);
  const std::vector<std::pair<std::string, std::string>> tokens = {
      {"@PLUGIN_NAME@", options.name},
      {"@PLUGIN_CLASS@", ClassName(options.name)},
      {"@PLUGIN_FILE@", FileName(options.name)},
      {"@VENTRIK_KIT@", PresetPath(kit)},
  };
  std::vector<std::string> made;
  for (const fs::directory_entry &entry : fs::directory_iterator(from, ec)) {
    if (!entry.is_regular_file(ec)) {
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string name = Filled(entry.path().filename().string(), tokens);
    const fs::path target = to / name;
    if (!in || !WriteNew(target, Filled(text.str(), tokens))) {
      return Fail(ExitStatus::kUnusableFile, command,
                  "cannot write " + target.string());
    }
    made.push_back(name);
  }
  if (ec || made.empty()) {
    return Fail(ExitStatus::kUnusableFile, command,
                "cannot read the template at " + from.string() +
                    (ec ? ": " + ec.message() : ""));
  }
  std::cout << "Made " << hosting::TerminalText(to.string()) << " from "
            << hosting::TerminalText(from.string()) << ":";
  for (const std::string &name : made) {
    std::cout << ' ' << hosting::TerminalText(name);
  }
  if (const std::string bare = BareClassName(options.name);
      bare != ClassName(options.name)) {
    std::cout << "\nThe class is " << ClassName(options.name) << ": " << bare
              << " is a name the kit has already.";
  }
  std::cout << "\nBuild and test it:\n  cd "
            << hosting::TerminalText(to.string())
            << " && cmake --preset default && cmake --build --preset "
               "default && ctest --preset default\n";
  return ToInt(ExitStatus::kDone);
}

} // namespace

Command NewCommand() {
  auto options = std::make_shared<NewOptions>();
  Command command;
  command.name = "new";
  command.summary = "Make a plug-in project from the kit's template: a "
                    "plug-in class with one window, a session test, a "
                    "validator test and build presets";
  hosting::OptionList &list = command.options;
  list.Text("name", options->name,
            "The plug-in's name: letters, digits, '-' and '_'")
      .required = true;
  hosting::OptionRow &dir =
      list.Text("dir", options->directory,
                "The project's folder, new or empty; ./NAME by default");
  dir.value = "DIR";
  dir.kind = hosting::ValueKind::kDirectory;
  hosting::OptionRow &from = list.Text(
      "--template", options->template_directory, "Another template folder");
  from.value = "DIR";
  from.kind = hosting::ValueKind::kDirectory;
  command.run = [options] { return Run(*options); };
  return command;
}

} // namespace ventrik_host
