// "version": prints the version resource of a module file, ELF or PE: the
// fixed record as dotted versions, the strings of the table the version
// check reads, and the translations; with --all, every table of every
// resource the file holds, in every language.  The default reads the file
// the way the version check does.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win16/win16.h"
#include "quoting/quoting.h"
#include "result/result.h"
#include "tools/ventrik-host/command.h"
#include "tools/ventrik-host/exit_status.h"
#include "tools/ventrik-host/failure.h"
#include "tools/ventrik-host/mapped_file.h"
#include "tools/ventrik-host/named_file.h"
#include "version_resource/module_version_block.h"
#include "version_resource/version_format.h"
#include "version_resource/version_tree.h"

namespace ventrik_host {

namespace {

using version_resource::version_tree::Node;
using version_resource::version_tree::Tree;

const char kCommand[] = "version";

std::string Dotted(std::uint32_t ms, std::uint32_t ls) {
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
         std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

using quoting::Hex;

// Reads little-endian. A field that is not all inside `value` comes back as 0, the same as a
// stored zero, so a caller that must tell the two apart checks the size first.
std::uint32_t Word(version_resource::bytes::Bytes value, std::uint64_t at) {
  return version_resource::bytes::U32(value, at).value_or(0);
}

void PrintFixed(const Tree &tree, const Node &root, std::ostream &out) {
  const auto fixed = tree.Value(root);
  // The size is tested before the signature because Word would turn the missing fields of a short
  // record into zeros, which would then print as if the module stated them.
  if (fixed.size() < sizeof(VS_FIXEDFILEINFO) ||
      Word(fixed, 0) != version_resource::kFixedInfoSignature) {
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

// The key of the table the version check reads: the first translation's
// language and code page, "%04x%04x".
std::optional<std::string> CheckedTable(const Tree &tree) {
  // A tree without this node has no checked table. That is a normal answer rather than an error,
  // and PrintTree carries it on as an empty optional.
  const auto translation = tree.Find("\\VarFileInfo\\Translation");
  if (!translation) {
    return std::nullopt;
  }
  return version_resource::FirstTranslationKey(tree.Value(*translation));
}

// Every table, or only the one named `only`.
void PrintStrings(const Tree &tree, const Node &info,
                  const std::optional<std::string> &only,
                  const std::optional<std::string> &checked,
                  std::ostream &out) {
  for (auto table = tree.FirstChild(info); table;
       table = tree.NextChild(info, *table)) {
    // `checked` only marks a heading, while `only` filters. They are separate so that --all, which
    // passes no filter, can still point out the table the version check reads.
    const bool is_checked =
        checked &&
        version_resource::version_tree::KeyEquals(table->key, *checked);
    if (only && !version_resource::version_tree::KeyEquals(table->key, *only)) {
      continue;
    }
    out << "StringFileInfo " << table->key
        << (is_checked ? " (the table the version check reads)" : "") << ":\n";
    for (auto entry = tree.FirstChild(*table); entry;
         entry = tree.NextChild(*table, *entry)) {
      // Pads the key to 18 characters to line the values up and never cuts a longer one:
      // "FileVersion" (11) gets 7 spaces, then the one written after every name.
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
      // Each translation is four bytes, two little-endian words: 09 04 B0 04 prints as 040904b0,
      // the same form as a string table's key. Testing i + 4 against the size keeps a trailing
      // partial entry from being read past its end.
      for (std::size_t i = 0; i + 4 <= value.size(); i += 4) {
        const unsigned language = value[i] | (value[i + 1] << 8);
        const unsigned code_page = value[i + 2] | (value[i + 3] << 8);
        // Both words are at most 0xFFFF, so the text is nine characters and a NUL, well inside the
        // buffer.
        char pair[32];
        std::snprintf(pair, sizeof pair, " %04x%04x", language, code_page);
        out << pair;
      }
      // Bytes that do not fill an entry are counted instead of dropped silently: a value of 6
      // bytes prints one pair and "(2 stray bytes)".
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

// One tree: its fixed record, its strings (all, or the checked table's
// only) and its translations.  The number of tables left out.
int PrintTree(const Tree &tree, const Node &root, bool all, std::ostream &out) {
  // Worked out once for the whole tree, since both the choice of tables and the mark on a heading
  // depend on it.
  const auto checked = CheckedTable(tree);
  PrintFixed(tree, root, out);
  int left_out = 0;
  bool printed = false;
  for (auto child = tree.FirstChild(root); child;
       child = tree.NextChild(root, *child)) {
    if (!version_resource::version_tree::KeyEquals(child->key,
                                                   "StringFileInfo")) {
      continue;
    }
    // Tables are counted here, apart from the printing, so that PrintVersion can say how many were
    // not shown. With `all` each table is shown and the count stays 0.
    for (auto table = tree.FirstChild(*child); table;
         table = tree.NextChild(*child, *table)) {
      const bool shown =
          all || (checked && version_resource::version_tree::KeyEquals(
                                 table->key, *checked));
      printed = printed || shown;
      left_out += shown ? 0 : 1;
    }
    PrintStrings(tree, *child, all ? std::nullopt : checked, checked, out);
  }
  if (!all && !printed) {
    out << "Strings:           none for the first translation"
        << (checked ? " (" + *checked + ")" : std::string()) << '\n';
  }
  // A second walk over the same children puts the translations after the strings, whichever of the
  // two the tree holds first.
  for (auto child = tree.FirstChild(root); child;
       child = tree.NextChild(root, *child)) {
    if (version_resource::version_tree::KeyEquals(child->key, "VarFileInfo")) {
      PrintVars(tree, *child, out);
    }
  }
  return left_out;
}

// The high bit marks `name` as the offset of a directory string, a number that would tell the
// reader nothing, so only the fact of a name is printed. Without that bit it is an ID: 1 gives
// "resource 1".
std::string ResourceName(std::uint32_t name) {
  return (name & 0x80000000u) ? "a named resource"
                              : "resource " + std::to_string(name);
}

// --all: every resource of the file, each tree whole.
int PrintEveryResource(const std::string &path, std::ostream &out) {
  // The resources listed below are spans, not copies, so the mapping has to stay open until the
  // last tree is printed.
  const result::Result<MappedFile> file = MappedFile::Open(path);
  if (!file) {
    return Fail(ExitStatus::kFailed, kCommand, file.error());
  }
  const auto resources =
      version_resource::module_file::ListVersionResources(file->bytes());
  const auto chosen =
      version_resource::module_file::FindVersionResource(file->bytes());
  if (resources.empty()) {
    return Fail(ExitStatus::kFailed, kCommand,
                path + " has no version resource");
  }
  out << "Version resources of " << path << ": " << resources.size() << '\n';
  for (const auto &resource : resources) {
    char language[16];
    std::snprintf(language, sizeof language, "%04x", resource.language);
    // The chosen resource is recognised by the address of its bytes, not by their content, so a
    // second resource holding identical bytes is not marked as well. When nothing was chosen, no
    // heading gets the mark.
    const bool is_chosen = chosen && chosen->data() == resource.data.data();
    out << "\n== " << ResourceName(resource.name) << ", language " << language
        << (is_chosen ? " (the one the version check reads)" : "") << '\n';
    const Tree tree(resource.data);
    const auto root = tree.Root();
    // One damaged resource does not end the listing: it is named as damaged and the next one is
    // tried, and the command still ends with kDone.
    if (!root) {
      out << "damaged: no readable tree\n";
      continue;
    }
    PrintTree(tree, *root, true, out);
  }
  return ToInt(ExitStatus::kDone);
}

// What the platform's version functions give for `path`, as the version
// check reads it; or why there is nothing.
result::Result<std::vector<std::uint8_t>>
VersionInfoBuffer(const std::string &path) {
  std::uint32_t handle = 0;
  const std::uint32_t size =
      win16::GetFileVersionInfoSize(path.c_str(), &handle);
  std::vector<std::uint8_t> buffer(size);
  // PrintVersion reads the first two bytes of the buffer as a length, so anything shorter is
  // refused here. The size is tested first, so the second call is never made with an empty buffer.
  if (size < 2 ||
      !win16::GetFileVersionInfo(path.c_str(), handle, size, buffer.data())) {
    return result::Unexpected(path + " has no version resource");
  }
  return buffer;
}

// Two routes: --all walks the resource directory in the mapped file, while the default asks the
// platform's version functions for one resource and parses the buffer they fill.
int PrintVersion(const std::string &path, bool all, std::ostream &out) {
  // Tested before anything is read, so that a file that cannot be used ends with its own status,
  // apart from a readable file without a version resource.
  if (const std::string why = UnusableFile(path); !why.empty()) {
    return Fail(ExitStatus::kUnusableFile, kCommand, why);
  }
  if (all) {
    return PrintEveryResource(path, out);
  }
  const result::Result<std::vector<std::uint8_t>> buffer =
      VersionInfoBuffer(path);
  if (!buffer) {
    return Fail(ExitStatus::kFailed, kCommand, buffer.error());
  }
  // The buffer starts with the tree as the module holds it.
  const std::size_t length =
      std::min<std::size_t>((*buffer)[0] | ((*buffer)[1] << 8), buffer->size());
  // The tree's first word is its own length, little-endian: 34 03 means 820 bytes. The span is cut
  // to that, so whatever follows in the buffer is not taken for part of the tree, and the cap at
  // the buffer's size holds when the stated length is too large. The span borrows `buffer`, which
  // must outlive it.
  const Tree tree(version_resource::bytes::Bytes(buffer->data(), length));
  const auto root = tree.Root();
  if (!root) {
    return Fail(ExitStatus::kFailed, kCommand,
                path + " has no version resource");
  }
  out << "Version resource of " << path << " (" << length << " bytes, "
      << (tree.encoding() == version_resource::version_tree::Encoding::kWide
              ? "32-bit"
              : "16-bit")
      << " form)\n";
  const int tables_left_out = PrintTree(tree, *root, false, out);
  // Only the headers and the resource directory are read to count them.
  const result::Result<MappedFile> file = MappedFile::Open(path);
  // A file that cannot be mapped counts as 0 resources. The version has been printed by then, so
  // this costs only the hint below, not the command.
  const std::size_t resources =
      file ? version_resource::module_file::ListVersionResources(file->bytes())
                 .size()
           : 0;
  std::string more;
  // The resource already printed is taken off the count. Two tables left out and three resources
  // in the file give "(2 more string tables, 2 more resources in other languages: --all shows
  // every one)".
  if (tables_left_out > 0) {
    more = std::to_string(tables_left_out) + " more string table" +
           (tables_left_out > 1 ? "s" : "");
  }
  if (resources > 1) {
    more += (more.empty() ? "" : ", ") + std::to_string(resources - 1) +
            " more resource" + (resources > 2 ? "s" : "") +
            " in other languages";
  }
  if (!more.empty()) {
    out << "(" << more << ": --all shows every one)\n";
  }
  return ToInt(ExitStatus::kDone);
}

// Each file in a block of its own, a blank line between; a file that
// cannot be read is said and the others still are.  The status is the
// gravest of them.
int PrintVersions(const std::vector<std::string> &paths, bool all,
                  std::ostream &out) {
  int status = ToInt(ExitStatus::kDone);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) {
      out << '\n';
    }
    // Takes the larger number as the graver status, so the order of ExitStatus's values matters
    // here. The status never goes down again, whatever later files give.
    status = std::max(status, PrintVersion(paths[i], all, out));
  }
  return status;
}

} // namespace

Command VersionCommand() {
  // The options are bound to these two objects and filled in after this function has returned, so
  // they cannot be locals. The run closure shares ownership and keeps them alive until the command
  // has run.
  auto paths = std::make_shared<std::vector<std::string>>();
  auto all = std::make_shared<bool>(false);
  Command command;
  command.name = kCommand;
  command.summary = "Print the version resource of module files (ELF or "
                    "PE) as the version check reads it: its versions, the "
                    "strings of the table of its first translation, and the "
                    "translations; each file in a block of its own.";
  command.footer = "A module may carry its resource in several languages: "
                   "the one read is the platform's choice (the resource "
                   "named 1, then neutral, English (United States), "
                   "English, the first).\n\nExample:\n  ventrik-host "
                   "version --all build/default/Ventrik.so";
  hosting::OptionRow &modules = command.options.List(
      "module", *paths,
      "The module files to read; " + DefaultModulePath() + " by default");
  modules.value = "FILE";
  modules.kind = hosting::ValueKind::kFile;
  command.options.Flag("--all", *all,
                       "Print every table of every resource, in every "
                       "language");
  // The default module is put in only at run time, when the list is still empty. Placed in `paths`
  // beforehand, it would be read along with the files the user names.
  command.run = [paths, all] {
    return PrintVersions(
        paths->empty() ? std::vector<std::string>{DefaultModulePath()} : *paths,
        *all, std::cout);
  };
  return command;
}

} // namespace ventrik_host
