// The module file as the host's version check meets it: its own version
// resource, read through the platform's functions (the reader behind
// "ventrik-host version"), and the size PLUGDLLSIZE gives for it.
#include <string.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "framework/entry_points.h"
#include "platform/win16/win16.h"
#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"
#include "tools/validator/guarded_buffer.h"

namespace validator {
namespace {

// What the host reads a plug-in's FileDescription for.
constexpr const char *kDescription = "Scripting DLL";

// A value of the string table the version check reads, or none.
std::optional<std::string> Text(const std::vector<std::uint8_t> &block,
                                const std::string &path) {
  void *value = nullptr;
  std::uint32_t length = 0;
  if (win16::VerQueryValue(block.data(), path.c_str(), &value, &length) == 0 ||
      value == nullptr) {
    return std::nullopt;
  }
  return std::string(static_cast<const char *>(value));
}

// The resource's FileDescription, or why there is none to read.
void CheckResource(CheckRun &run, const std::string &path) {
  run.Step("reading the version resource");
  std::uint32_t handle = 0;
  const std::uint32_t size =
      win16::GetFileVersionInfoSize(path.c_str(), &handle);
  std::vector<std::uint8_t> block(size);
  if (size == 0 || win16::GetFileVersionInfo(path.c_str(), handle, size,
                                             block.data()) == 0) {
    run.Fail("the module has no version resource: the host's version check "
             "finds no FileDescription \"" +
             std::string(kDescription) +
             "\" in it and will not load it as a plug-in (ventrik_add_plugin "
             "gives a module one)");
    return;
  }
  void *value = nullptr;
  std::uint32_t length = 0;
  if (win16::VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value,
                           &length) == 0 ||
      length < 4) {
    run.Fail("the version resource has no translation, so the host's "
             "version check finds no string table and no FileDescription "
             "in it: it will not load the module as a plug-in");
    return;
  }
  const auto *pair = static_cast<const std::uint8_t *>(value);
  char key[16];
  std::snprintf(key, sizeof key, "%04x%04x", pair[0] | (pair[1] << 8),
                pair[2] | (pair[3] << 8));
  const std::string table = std::string("\\StringFileInfo\\") + key + "\\";
  const auto description = Text(block, table + "FileDescription");
  if (!description) {
    run.Fail(std::string("the version resource's string table ") + key +
             " has no FileDescription: the host's version check wants \"" +
             kDescription +
             "\" there and will not load the module as a "
             "plug-in");
  } else if (*description != kDescription) {
    std::string shown = description->substr(0, 64);
    run.Fail("the version resource's FileDescription is \"" + shown +
             (description->size() > shown.size() ? "...\"" : "\"") +
             ", not \"" + kDescription +
             "\": the host's version check will not load the module as a "
             "plug-in");
  }
}

long FileSize(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
             ? static_cast<long>(st.st_size)
             : -1;
}

// PLUGDLLSIZE against the file it names: the module's own, or the one a
// type-3 object puts before its arguments in the title.
void CheckSize(CheckRun &run, CheckedModule &module, const std::string &path) {
  LPSLOT slot = module.OpenSlot(1);
  run.Step("PLUGTYPE");
  const GuardedBuffer title(PLUG_TITLE_BUFFER_SIZE);
  const std::uint16_t type = module.Board().PLUGTYPE(slot, title.chars());
  std::string named = path;
  if ((type & 0x0FFF) == 3) {
    const std::string name(title.chars(), strnlen(title.chars(), title.size()));
    if (!name.empty() && FileSize(name) >= 0) {
      named = name;
    }
  }
  run.Step("PLUGDLLSIZE");
  const std::uint32_t answered = module.Board().PLUGDLLSIZE(slot);
  run.Step("PLUGDESTROY");
  module.Board().PLUGDESTROY(slot);
  if (answered == 0) {
    run.Note("PLUGDLLSIZE answers 0: the plug-in names no module file");
    return;
  }
  const long size = FileSize(named);
  if (size >= 0 && static_cast<long>(answered) != size) {
    run.Fail("PLUGDLLSIZE answers " + std::to_string(answered) +
             " bytes, but " + named + " holds " + std::to_string(size) +
             ": the host, which holds the file it checks against this size, "
             "would take the module for a damaged or another one");
  }
}

} // namespace

void CheckVersionResource(CheckRun &run) {
  // The instrumented copy is another file: this check reads the module.
  const std::string &path = run.Context().module_path;
  CheckResource(run, path);
  CheckedModule module(run);
  if (module.IsOpen()) {
    CheckSize(run, module, path);
  }
}

} // namespace validator
