// PLUGPROCESS twice in a scratch directory: afterwards the directory holds
// only what the module keeps there, and nothing changed around it.
//
// What a module keeps is its own business, so the check asks only what
// holds for every module: the second run adds no file the first did not
// leave (temporary files would pile up), nothing looks like a leftover
// temporary file, a file of the host's is left alone, the working
// directory is the same, and nothing is added around it: beside the
// directory, in the validator's work directory above that, or in the
// directory TMPDIR names (which is the check's own, so it starts empty).
// Files written anywhere else go unseen.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"

namespace validator {
namespace {

namespace fs = std::filesystem;

constexpr const char *kHostFile = "host-notes.txt";
constexpr const char *kHostText = "a file of the host's, not the module's\n";

// Every entry below `dir`, by relative path, with its size (-1 for a
// directory).
std::map<std::string, long> Tree(const fs::path &dir) {
  std::map<std::string, long> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(dir);
    std::error_code size_ec;
    const long size =
        it->is_regular_file(size_ec)
            ? static_cast<long>(fs::file_size(it->path(), size_ec))
            : -1;
    out[relative.string()] = size;
  }
  return out;
}

std::set<std::string> Names(const fs::path &dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    out.insert(it->path().filename().string());
  }
  return out;
}

bool LooksTemporary(const std::string &path) {
  const std::string name = fs::path(path).filename().string();
  for (const char *suffix : {".tmp", ".temp", "~", ".new", ".part", ".swp"}) {
    const std::string s = suffix;
    if (name.size() >= s.size() &&
        name.compare(name.size() - s.size(), s.size(), s) == 0) {
      return true;
    }
  }
  return name.starts_with("#") || name.starts_with(".#");
}

std::string Listing(const std::map<std::string, long> &tree) {
  std::string out;
  for (const auto &[path, size] : tree) {
    if (path == kHostFile) {
      continue;
    }
    out += out.empty() ? "" : ", ";
    out +=
        size < 0 ? path + "/" : path + " (" + std::to_string(size) + " bytes)";
  }
  return out.empty() ? "nothing" : out;
}

std::string Joined(const std::set<std::string> &names) {
  std::string out;
  for (const std::string &name : names) {
    out += out.empty() ? name : ", " + name;
  }
  return out;
}

std::set<std::string> Added(const std::set<std::string> &before,
                            const std::set<std::string> &after) {
  std::set<std::string> out;
  for (const std::string &name : after) {
    if (!before.contains(name)) {
      out.insert(name);
    }
  }
  return out;
}

std::set<std::string> Keys(const std::map<std::string, long> &tree) {
  std::set<std::string> out;
  for (const auto &entry : tree) {
    out.insert(entry.first);
  }
  return out;
}

std::string Contents(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace

void CheckProcess(CheckRun &run) {
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  const fs::path around = fs::current_path();
  const fs::path board = around / "board";
  fs::create_directory(board);
  if (::chdir(board.c_str()) != 0) {
    run.Skip("cannot enter the scratch directory " + board.string());
    return;
  }
  std::ofstream(kHostFile) << kHostText;
  // Every directory watched, with what it held before.
  const fs::path temp = run.Context().temp_dir;
  const struct Watched {
    std::string what;
    fs::path dir;
    std::set<std::string> before;
  } watched[] = {
      {"beside its directory", around, Names(around)},
      {"in the validator's work directory", around.parent_path(),
       Names(around.parent_path())},
      {"in TMPDIR (" + temp.string() + ")", temp, Names(temp)},
  };

  LPSLOT slot = module.OpenSlot(1);
  module.Create(slot);
  std::map<std::string, long> after[2];
  unsigned results[2] = {};
  for (int i = 0; i < 2; ++i) {
    const std::string which = i == 0 ? "first" : "second";
    run.Step("PLUGPROCESS, " + which + " run");
    results[i] = module.Board().PLUGPROCESS(slot);
    std::error_code ec;
    run.Expect(fs::current_path(ec) == board,
               "the " + which + " PLUGPROCESS changed the working directory");
    fs::current_path(board, ec);
    after[i] = Tree(board);
  }
  run.Step("PLUGDESTROY");
  module.Board().PLUGDESTROY(slot);

  run.Note("PLUGPROCESS answered " + std::to_string(results[0]) + " and " +
           std::to_string(results[1]) + "; the directory holds " +
           Listing(after[1]));
  const std::set<std::string> piled = Added(Keys(after[0]), Keys(after[1]));
  run.Expect(piled.empty(),
             "the second run left what the first did not: " + Joined(piled));
  for (const auto &entry : after[1]) {
    run.Expect(!LooksTemporary(entry.first),
               "left what looks like a temporary file: " + entry.first);
  }
  run.Expect(Contents(board / kHostFile) == kHostText,
             std::string("changed or removed the host's file ") + kHostFile);
  for (const Watched &w : watched) {
    const std::set<std::string> added = Added(w.before, Names(w.dir));
    run.Expect(added.empty(), "left files " + w.what + ": " + Joined(added));
  }
}

} // namespace validator
