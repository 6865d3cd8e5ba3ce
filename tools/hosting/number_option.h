// A whole-number option (or positional) that says what it wants in the
// program's own words: "--slot: wants a whole number from 0 to 65535, not
// "-1"", rather than the argument library's conversion and range texts.
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace hosting {

// At most the first 40 bytes of `text`, and "..." when there were more.
inline std::string QuotedPrefix(const std::string &text) {
  constexpr std::size_t kShown = 40;
  return "\"" +
         (text.size() <= kShown ? text : text.substr(0, kShown) + "...") + "\"";
}

template <class T> struct NumberTarget { using type = T; };
template <class T> struct NumberTarget<std::optional<T>> { using type = T; };

// Adds `names` (an option, or a positional) that sets `target` (a whole
// number, or an optional one) to a value from `least` to `most`; the help
// shows "N", the range and, for a plain number, its value as the default.
template <class Target>
CLI::Option *AddNumberOption(CLI::App &app, const std::string &names,
                             Target &target, std::int64_t least,
                             std::int64_t most, const std::string &help) {
  using Number = typename NumberTarget<Target>::type;
  static_assert(std::is_integral_v<Number>);
  CLI::Option *option = app.add_option_function<std::string>(
      names,
      [&target, least, most, names](const std::string &text) {
        std::int64_t value = 0;
        const char *end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || at != end ||
            value < least || value > most) {
          // The first long name: "--slot" of "--slot,--line".
          const std::size_t long_name = names.find("--");
          const std::string name =
              long_name == std::string::npos
                  ? names.substr(0, names.find(','))
                  : names.substr(long_name,
                                 names.find(',', long_name) - long_name);
          throw CLI::ValidationError(name, "wants a whole number from " +
                                               std::to_string(least) + " to " +
                                               std::to_string(most) + ", not " +
                                               QuotedPrefix(text));
        }
        target = static_cast<Number>(value);
      },
      help + "; " + std::to_string(least) + " to " + std::to_string(most));
  option->type_name("N");
  if constexpr (std::is_same_v<Target, Number>) {
    option->default_str(std::to_string(target));
  }
  return option;
}

} // namespace hosting
