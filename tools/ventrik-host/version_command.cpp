// "version": prints the version resource of a module file, ELF or PE: the
// fixed record as dotted versions, every string of every table, and the
// translations.  It reads the file the way the version check does.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/win16/win16.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"
#include "tools/ventrik-host/named_file.h"
#include "version_resource/version_tree.h"

namespace ventrik_host {

namespace {

using version_resource::version_tree::Node;
using version_resource::version_tree::Tree;

std::string Dotted(std::uint32_t ms, std::uint32_t ls) {
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
         std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

std::string Hex(std::uint32_t value, int digits = 8) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

std::uint32_t Word(version_resource::bytes::Bytes value, std::uint64_t at) {
  return version_resource::bytes::U32(value, at).value_or(0);
}

void PrintFixed(const Tree &tree, const Node &root, std::ostream &out) {
  const auto fixed = tree.Value(root);
  if (fixed.size() < sizeof(VS_FIXEDFILEINFO) || Word(fixed, 0) != 0xFEEF04BD) {
    out << "Fixed record:      none\n";
    return;
  }
  out << "File version:      " << Dotted(Word(fixed, 8), Word(fixed, 12))
      << '\n'
      << "Product version:   " << Dotted(Word(fixed, 16), Word(fixed, 20))
      << '\n'
      << "Flags:             " << Hex(Word(fixed, 28)) << " (mask "
      << Hex(Word(fixed, 24)) << ")\n"
      << "OS:                " << Hex(Word(fixed, 32)) << '\n'
      << "Type:              " << Hex(Word(fixed, 36)) << ", subtype "
      << Hex(Word(fixed, 40)) << '\n';
}

void PrintStrings(const Tree &tree, const Node &info, std::ostream &out) {
  for (auto table = tree.FirstChild(info); table;
       table = tree.NextChild(info, *table)) {
    out << "StringFileInfo " << table->key << ":\n";
    for (auto entry = tree.FirstChild(*table); entry;
         entry = tree.NextChild(*table, *entry)) {
      std::string name = entry->key;
      name.resize(std::max<std::size_t>(name.size(), 18), ' ');
      out << "  " << name << ' ' << tree.Utf8Text(*entry) << '\n';
    }
  }
}

void PrintVars(const Tree &tree, const Node &info, std::ostream &out) {
  for (auto var = tree.FirstChild(info); var;
       var = tree.NextChild(info, *var)) {
    const auto value = tree.Value(*var);
    if (version_resource::version_tree::KeyEquals(var->key, "Translation")) {
      out << "Translations:";
      for (std::size_t i = 0; i + 4 <= value.size(); i += 4) {
        const unsigned language = value[i] | (value[i + 1] << 8);
        const unsigned code_page = value[i + 2] | (value[i + 3] << 8);
        char pair[32];
        std::snprintf(pair, sizeof pair, " %04x%04x", language, code_page);
        out << pair;
      }
      if (value.size() % 4 != 0) {
        out << " (" << value.size() % 4 << " stray bytes)";
      }
      out << '\n';
    } else {
      out << var->key << ":";
      for (const std::uint8_t b : value) {
        out << ' ' << Hex(b, 2).substr(2);
      }
      out << '\n';
    }
  }
}

int PrintVersion(const std::string &path, std::ostream &out) {
  if (const std::string why = UnusableFile(path); !why.empty()) {
    return Fail(ExitStatus::kUnusableFile, "version", why);
  }
  std::uint32_t handle = 0;
  const std::uint32_t size =
      win16::GetFileVersionInfoSize(path.c_str(), &handle);
  std::vector<std::uint8_t> buffer(size);
  if (size == 0 ||
      !win16::GetFileVersionInfo(path.c_str(), handle, size, buffer.data())) {
    return Fail(ExitStatus::kFailed, "version",
                path + " has no version resource");
  }
  // The buffer starts with the tree as the module holds it.
  const std::size_t length = buffer[0] | (buffer[1] << 8);
  const Tree tree(version_resource::bytes::Bytes(buffer.data(), length));
  const auto root = tree.Root();
  if (!root) {
    return Fail(ExitStatus::kFailed, "version",
                path + " has no version resource");
  }
  out << "Version resource of " << path << " (" << length << " bytes, "
      << (tree.encoding() == version_resource::version_tree::Encoding::kWide
              ? "32-bit"
              : "16-bit")
      << " form)\n";
  PrintFixed(tree, *root, out);
  for (auto child = tree.FirstChild(*root); child;
       child = tree.NextChild(*root, *child)) {
    if (version_resource::version_tree::KeyEquals(child->key,
                                                  "StringFileInfo")) {
      PrintStrings(tree, *child, out);
    } else if (version_resource::version_tree::KeyEquals(child->key,
                                                         "VarFileInfo")) {
      PrintVars(tree, *child, out);
    }
  }
  return 0;
}

} // namespace

Command AddVersionCommand(CLI::App &app) {
  auto module_path = std::make_shared<std::string>(DefaultModulePath());
  CLI::App *sub = app.add_subcommand(
      "version", "Print the version resource of a module file (ELF or PE): "
                 "its versions, every string of every table, and the "
                 "translations.  Exits 1 when it has none.");
  sub->add_option("module", *module_path, "The module file to read")
      ->capture_default_str();
  return {sub, [module_path] { return PrintVersion(*module_path, std::cout); }};
}

} // namespace ventrik_host
