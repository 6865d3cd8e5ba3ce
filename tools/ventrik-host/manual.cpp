// The manual page and the completion, from the commands' descriptions.
#include "tools/ventrik-host/manual.h"

#include <sstream>

#include "tools/ventrik-host/command_line.h"
#include "tools/ventrik-host/exit_status.h"

namespace ventrik_host {
namespace {

// What a help text says of the build it runs from, in words that hold
// wherever the program is installed.
std::string Installed(std::string text) {
  const std::string here = DefaultModulePath();
  for (std::size_t at = text.find(here); at != std::string::npos;
       at = text.find(here, at)) {
    text.replace(at, here.size(), "Ventrik.so beside the program");
  }
  return text;
}

// A text as roff shows it: no request at a line's start, a backslash and
// a hyphen-minus as themselves.
std::string Roff(const std::string &text) {
  std::string out;
  bool line_start = true;
  for (const char c : text) {
    if (line_start && (c == '.' || c == '\'')) {
      out += "\\&";
    }
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    line_start = c == '\n';
  }
  return out;
}

// Paragraphs apart by blank lines; lines that start with blanks (an
// example, a list of events) kept as they are.
std::string Paragraphs(const std::string &text) {
  std::ostringstream out;
  std::istringstream in(Installed(text));
  std::string line;
  bool kept = false;
  while (std::getline(in, line)) {
    const bool literal = line.rfind("  ", 0) == 0;
    if (literal && !kept) {
      out << ".nf\n";
    } else if (!literal && kept) {
      out << ".fi\n";
    }
    kept = literal;
    if (line.empty()) {
      out << ".PP\n";
    } else {
      out << Roff(line) << '\n';
    }
  }
  if (kept) {
    out << ".fi\n";
  }
  return out.str();
}

// "-m,--module" as "-m, --module".
std::string Names(const std::string &names) {
  std::string out;
  for (const char c : names) {
    out += c == ',' ? std::string(", ") : std::string(1, c);
  }
  return out;
}

std::string Usage(const Command &command) {
  std::string usage = "ventrik-host " + command.name + " [OPTIONS]";
  for (const hosting::OptionRow &row : command.options.Rows()) {
    if (row.IsPositional() && !row.hidden) {
      const std::string name = row.names + (row.repeated ? "..." : "");
      usage += " " + (row.required ? name : "[" + name + "]");
    }
  }
  return usage;
}

std::vector<std::string> Split(const std::string &names) {
  std::vector<std::string> out;
  std::istringstream in(names);
  std::string name;
  while (std::getline(in, name, ',')) {
    out.push_back(name);
  }
  return out;
}

std::string Words(const std::vector<std::string> &words) {
  std::string out;
  for (const std::string &word : words) {
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

} // namespace

std::string ManualPage(const std::vector<Command> &commands) {
  std::ostringstream out;
  out << ".TH VENTRIK\\-HOST 1 \"\" \"ventrik\\-host " << VENTRIK_VERSION
      << "\" \"User Commands\"\n"
      << ".SH NAME\n"
      << "ventrik\\-host \\- a stand\\-in bulletin\\-board host for plug\\-in "
         "modules\n"
      << ".SH SYNOPSIS\n"
      << ".B ventrik\\-host\n.I command\n.RI [ options ]\n.br\n"
      << ".B ventrik\\-host help\n.RI [ command ]\n.br\n"
      << ".B ventrik\\-host \\-\\-version\n"
      << ".SH DESCRIPTION\n"
      << Paragraphs(kProgramSummary) << ".PP\n"
      << Paragraphs(kProgramFooter) << ".SH COMMANDS\n";
  for (const Command &command : commands) {
    out << ".SS " << Roff(Usage(command)) << '\n'
        << Paragraphs(command.summary)
        << ".TP\n.B \\-h, \\-\\-help\nPrint this help message and exit\n";
    for (const hosting::OptionRow &row : command.options.Rows()) {
      if (row.hidden) {
        continue;
      }
      out << ".TP\n.B " << Roff(Names(row.names));
      if (!row.value.empty()) {
        out << " \\fI" << Roff(row.value) << "\\fR";
      }
      out << '\n' << Paragraphs(row.help);
    }
    if (!command.footer.empty()) {
      out << ".PP\n" << Paragraphs(command.footer);
    }
  }
  out << ".SH \"EXIT STATUS\"\n"
      << Paragraphs(std::string(kExitStatusTable)
                        .substr(std::string(kExitStatusTable).find('\n') + 1))
      << ".PP\nEach command's \\-\\-help lists the statuses it can end "
         "with.\n";
  return out.str();
}

std::string BashCompletion(const std::vector<Command> &commands) {
  std::ostringstream out;
  std::vector<std::string> names;
  for (const Command &command : commands) {
    names.push_back(command.name);
  }
  out << "# bash completion for ventrik-host: its commands, their options "
         "and the\n# keywords --user and --system take.  Made with the "
         "program; do not edit.\n"
      << "_ventrik_host() {\n"
      << "  local cur prev command i\n"
      << "  cur=${COMP_WORDS[COMP_CWORD]}\n"
      << "  prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      << "  command=\n"
      << "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      << "    case ${COMP_WORDS[i]} in -*) ;; *) command=${COMP_WORDS[i]}; "
         "break ;; esac\n"
      << "  done\n"
      << "  if [[ -z $command || $command == help ]]; then\n"
      << "    COMPREPLY=($(compgen -W '" << Words(names)
      << (names.empty() ? "" : " ") << "help --help --version' -- \"$cur\"))\n"
      << "    return\n"
      << "  fi\n"
      << "  case $command in\n";
  for (const Command &command : commands) {
    std::vector<std::string> options = {"--help"};
    bool files = false;
    out << "  " << command.name << ")\n    case $prev in\n";
    for (const hosting::OptionRow &row : command.options.Rows()) {
      if (row.hidden) {
        continue;
      }
      if (row.IsPositional()) {
        files = files || row.kind == hosting::ValueKind::kFile ||
                row.kind == hosting::ValueKind::kDirectory;
        continue;
      }
      std::vector<std::string> row_names;
      for (const std::string &name : Split(row.names)) {
        options.push_back(name);
        row_names.push_back(name);
      }
      if (row.value.empty()) {
        continue;
      }
      std::string pattern;
      for (const std::string &name : row_names) {
        pattern += (pattern.empty() ? "" : "|") + name;
      }
      out << "    " << pattern << ")\n      ";
      switch (row.kind) {
      case hosting::ValueKind::kFile:
        out << "COMPREPLY=($(compgen -f -- \"$cur\"))";
        break;
      case hosting::ValueKind::kDirectory:
        out << "COMPREPLY=($(compgen -d -- \"$cur\"))";
        break;
      default:
        if (!row.choices.empty()) {
          out << "COMPREPLY=($(compgen -W '" << Words(row.choices)
              << "' -- \"$cur\"))";
          if (row.choices.front().back() == '=') {
            out << "; compopt -o nospace 2>/dev/null";
          }
        } else {
          out << "COMPREPLY=()";
        }
        break;
      }
      out << "\n      return ;;\n";
    }
    out << "    esac\n"
        << "    if [[ $cur == -* ]]; then\n"
        << "      COMPREPLY=($(compgen -W '" << Words(options)
        << "' -- \"$cur\"))\n"
        << "    else\n"
        << "      COMPREPLY=(" << (files ? "$(compgen -f -- \"$cur\")" : "")
        << ")\n"
        << "    fi\n"
        << "    ;;\n";
  }
  out << "  esac\n"
      << "}\n"
      << "complete -F _ventrik_host ventrik-host\n";
  return out.str();
}

} // namespace ventrik_host
