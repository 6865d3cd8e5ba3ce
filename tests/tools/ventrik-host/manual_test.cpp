// The manual page names the options --help names, command by command: both
// are made of the same descriptions, and this holds them to it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/tools/ventrik-host/host_run.h"

namespace {

using Names = std::set<std::string>;

// Splits on commas and drops the spaces before each name, so "-a, --all" gives "-a" and "--all".
// Help and page both pass through here, which keeps the two sets comparable however each side
// spaces its commas.
void AddNames(const std::string &names, Names &into) {
  std::istringstream in(names);
  std::string name;
  while (std::getline(in, name, ',')) {
    while (!name.empty() && name.front() == ' ') {
      name.erase(0, 1);
    }
    into.insert(name);
  }
}

// The options and arguments a command's --help lists.
Names HelpNames(const std::string &help) {
  Names names;
  std::istringstream in(help);
  std::string line, section;
  while (std::getline(in, line)) {
    // A heading starts in the first column and ends with a colon. It stays in force until the next
    // one, and entries ahead of the first heading are skipped.
    if (!line.empty() && line[0] != ' ' && line.back() == ':') {
      section = line;
    } else if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ' &&
               !section.empty()) {
      // The word runs from column 2 to the next space. With no further space, find gives npos, and
      // npos - 2 is still long enough for substr to take the rest of the line.
      const std::string word = line.substr(2, line.find(' ', 2) - 2);
      if (word[0] == '-' || section == "Positionals:") {
        AddNames(word, names);
      }
    }
  }
  return names;
}

// Roff's "\-" as "-", and the font changes gone.
std::string Plain(std::string text) {
  // Only the backslash goes, so "\-\-json" becomes "--json". "\fI" must survive, since PageNames
  // cuts the names off there.
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) {
    text.erase(at, 1);
  }
  return text;
}

// The options and arguments of each command's section of the page.
std::map<std::string, Names> PageNames(const std::string &page) {
  std::map<std::string, Names> commands;
  std::istringstream in(page);
  std::string line, command;
  bool item = false;
  while (std::getline(in, line)) {
    line = Plain(line);
    if (line.rfind(".SS ventrik-host ", 0) == 0) {
      // ".SS ventrik-host " is 17 characters long, so ".SS ventrik-host call" gives "call".
      command = line.substr(17, line.find(' ', 17) - 17);
      // The bare lookup creates the entry, so a command with no items still counts in the number
      // of sections.
      commands[command];
    } else if (line.rfind(".SH", 0) == 0) {
      // Without this, items under a later .SH heading would be credited to the last command.
      command.clear();
    } else if (line == ".TP") {
      item = true;
      // Skips the reset at the loop's end, so that only the line directly after .TP is taken as an
      // item's names.
      continue;
    } else if (item && !command.empty() && line.rfind(".B ", 0) == 0) {
      const std::string names = line.substr(3, line.find(" \\fI") - 3);
      AddNames(names, commands[command]);
    }
    item = false;
  }
  return commands;
}

TEST(ManualPage, NamesEveryOptionOfEveryCommandsHelp) {
  const std::string page =
      Slurp(std::string(VENTRIK_BUILD_DIR) + "/ventrik-host.1");
  ASSERT_FALSE(page.empty());
  const std::map<std::string, Names> sections = PageNames(page);
  const std::string commands[] = {"call",        "probe",        "validate",
                                  "session",     "version",      "new",
                                  "check-share", "prepare-board"};
  // Catches a section for a command not in the list; the loop catches a listed command without a
  // section.
  EXPECT_EQ(sections.size(), std::size(commands));
  for (const std::string &command : commands) {
    SCOPED_TRACE(command);
    const HostRun help = Host(command + " --help");
    ASSERT_EQ(help.status, 0) << help.output;
    const Names listed = HelpNames(help.output);
    // Two empty sets would compare equal, so the help must have yielded names.
    EXPECT_GT(listed.size(), 1u);
    ASSERT_TRUE(sections.count(command));
    EXPECT_EQ(sections.at(command), listed);
  }
}

// The completion offers the commands, a command's options and the
// keywords --user takes.
TEST(ManualPage, CompletionOffersCommandsOptionsAndKeywords) {
  const std::string script =
      std::string(VENTRIK_BUILD_DIR) + "/ventrik-host.bash-completion";
  auto complete = [&script](const std::string &words) {
    // ShellWord keeps the outer shell from expanding "${#COMP_WORDS[@]}" itself. `words` lands
    // unquoted in the array, so a trailing '' becomes an empty last word, the one being completed.
    const std::string command =
        "bash -c " +
        ShellWord(". " + script + "; COMP_WORDS=(" + words +
                  "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _ventrik_host; "
                  "echo \"${COMPREPLY[*]}\"") +
        " 2>&1";
    FILE *pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      out.append(buffer, n);
    }
    ::pclose(pipe);
    return out;
  };
  // The echo joins the candidates with spaces, so a second candidate would break the equality.
  EXPECT_EQ(complete("ventrik-host che"), "check-share\n");
  EXPECT_EQ(complete("ventrik-host session --max"), "--max-lines\n");
  EXPECT_EQ(complete("ventrik-host call --user USERTOTALC"),
            "USERTOTALCALL=\n");
  EXPECT_EQ(complete("ventrik-host call --system SYSTEMN"), "SYSTEMNAME=\n");
  EXPECT_EQ(complete("ventrik-host call --window ''"), "dialog text\n");
}

} // namespace
