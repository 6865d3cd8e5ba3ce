// Option rows (tools/hosting/option_list.h) handed to the command-line
// library: the one place that turns a row into the library's option.  Only
// command_line.cpp and usage_words.cpp include the library.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "tools/hosting/option_list.h"

namespace ventrik_host {

// Adds `row` to `app`: a refused value is the library's validation error,
// which names the option.  A later value of an option given twice wins,
// unless the row is repeated.
inline CLI::Option *AddOptionRow(CLI::App &app, const hosting::OptionRow &row) {
  auto take = [take = row.take, name = row.Name()](const std::string &text) {
    if (std::string why = take(text); !why.empty()) {
      throw CLI::ValidationError(name, why);
    }
  };
  CLI::Option *option = nullptr;
  if (row.value.empty()) {
    option = app.add_flag_callback(
        row.names, [take] { take(""); }, row.help);
  } else if (row.repeated) {
    option = app.add_option_function<std::vector<std::string>>(
        row.names,
        [take](const std::vector<std::string> &values) {
          for (const std::string &value : values) {
            take(value);
          }
        },
        row.help);
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    if (!row.IsPositional()) {
      // One value per use, so that an argument may follow.
      option->allow_extra_args(false);
    }
  } else {
    option = app.add_option_function<std::string>(row.names, take, row.help);
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  if (!row.value.empty()) {
    option->type_name(row.value);
  }
  if (row.required) {
    option->required();
  }
  if (row.hidden) {
    option->group("");
  } else if (!row.group.empty()) {
    option->group(row.group);
  }
  return option;
}

inline void AddOptionRows(CLI::App &app, const hosting::OptionList &list) {
  for (const hosting::OptionRow &row : list.Rows()) {
    AddOptionRow(app, row);
  }
}

} // namespace ventrik_host
