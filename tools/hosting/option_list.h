// A command's options as plain data: what each is called, what it takes,
// what its help says and what it does with a value.  The host program
// hands the lists to its command-line library in one file, and makes its
// manual page and shell completion from the same lists, so that the three
// cannot say different things; everything else describes its options
// here without seeing that library.
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "quoting/quoting.h"

namespace hosting {

// What a shell offers to complete an option's value with.
enum class ValueKind {
  kText,      // nothing: any text
  kFile,      // a file name
  kDirectory, // a directory name
  kChoice,    // one of `choices`
};

struct OptionRow {
  // "-m,--module,-C"; a positional argument is a bare name ("module").
  std::string names;
  std::string help; // whole: ranges and defaults said in it
  // The value's placeholder in the help ("N", "FILE", "KEYWORD=VALUE");
  // empty for a flag, which takes no value.
  std::string value;
  std::string group;   // its heading in the help; empty: with the options
  bool hidden = false; // not in the help, the manual or the completion
  bool required = false;
  bool repeated = false; // every value is taken, in order, not the last
  ValueKind kind = ValueKind::kText;
  std::vector<std::string> choices; // kChoice; or completion suggestions
  // Takes one value (a flag: ""); answers why it is refused, or empty.
  std::function<std::string(const std::string &)> take;

  bool IsPositional() const { return !names.empty() && names[0] != '-'; }
  // The name a message says: the first long one ("--slot" of
  // "--slot,--line"), else the first.
  std::string Name() const;
};

// The options of one command, in the order the help lists them.
class OptionList {
public:
  // Options added from here on go under `group` in the help.
  void Group(std::string group) { group_ = std::move(group); }

  OptionRow &Add(OptionRow row);

  OptionRow &Flag(const std::string &names, bool &target,
                  const std::string &help);
  OptionRow &Text(const std::string &names, std::string &target,
                  const std::string &help);
  OptionRow &Text(const std::string &names, std::optional<std::string> &target,
                  const std::string &help);
  // Repeated: each value, in order.
  OptionRow &List(const std::string &names, std::vector<std::string> &target,
                  const std::string &help);

  // A whole number (or an optional one) from `least` to `most`; the help
  // says the range and, for a plain number, its value as the default.
  template <class Target>
  OptionRow &Number(const std::string &names, Target &target,
                    std::int64_t least, std::int64_t most,
                    const std::string &help);

  const std::vector<OptionRow> &Rows() const { return rows_; }
  std::vector<OptionRow> &Rows() { return rows_; }

private:
  std::string group_;
  std::vector<OptionRow> rows_;
};

// "wants a whole number from 0 to 65535, not "-1"", or empty with `value`
// set.
std::string ReadWholeNumber(const std::string &text, std::int64_t least,
                            std::int64_t most, std::int64_t &value);

template <class T> struct NumberTarget { using type = T; };
template <class T> struct NumberTarget<std::optional<T>> { using type = T; };

template <class Target>
OptionRow &OptionList::Number(const std::string &names, Target &target,
                              std::int64_t least, std::int64_t most,
                              const std::string &help) {
  using Number = typename NumberTarget<Target>::type;
  static_assert(std::is_integral_v<Number>);
  OptionRow row;
  row.names = names;
  row.value = "N";
  row.help =
      help + "; " + std::to_string(least) + " to " + std::to_string(most);
  if constexpr (std::is_same_v<Target, Number>) {
    row.help += "; " + std::to_string(target) + " by default";
  }
  row.take = [&target, least, most](const std::string &text) {
    std::int64_t value = 0;
    std::string why = ReadWholeNumber(text, least, most, value);
    if (why.empty()) {
      target = static_cast<Number>(value);
    }
    return why;
  };
  return Add(std::move(row));
}

} // namespace hosting
