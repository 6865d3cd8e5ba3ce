// A command's options as plain data.
#include "tools/hosting/option_list.h"

namespace hosting {

// Builds option rows whose `take` writes straight into the caller's variable, and reads whole
// numbers strictly. Flag, Text and List each make a row and pass it to Add, which files it under
// the current group. The rows hold references to their targets, so the targets must outlive the
// list.
std::string OptionRow::Name() const {
  const std::size_t long_name = names.find("--");
  if (long_name == std::string::npos) {
    return names.substr(0, names.find(','));
  }
  // In "-m,--module" the long name starts at 3 and no comma follows, so the count is huge and
  // substr stops at the end.
  return names.substr(long_name, names.find(',', long_name) - long_name);
}

OptionRow &OptionList::Add(OptionRow row) {
  // A row that brings its own group keeps it, and a positional is given none.
  if (row.group.empty() && !row.IsPositional()) {
    row.group = group_;
  }
  rows_.push_back(std::move(row));
  // The reference points into a vector: finish changing the row before the next Add, which may
  // move it.
  return rows_.back();
}

namespace {

// A row that takes its value with `take`; "TEXT" its placeholder unless
// it is a flag.
OptionRow Row(const std::string &names, const std::string &help,
              std::string value,
              std::function<std::string(const std::string &)> take) {
  OptionRow row;
  row.names = names;
  row.help = help;
  row.value = std::move(value);
  row.take = std::move(take);
  return row;
}

} // namespace

OptionRow &OptionList::Flag(const std::string &names, bool &target,
                            const std::string &help) {
  return Add(Row(names, help, "", [&target](const std::string &) {
    target = true;
    return std::string();
  }));
}

OptionRow &OptionList::Text(const std::string &names, std::string &target,
                            const std::string &help) {
  return Add(Row(names, help, "TEXT", [&target](const std::string &text) {
    target = text;
    return std::string();
  }));
}

OptionRow &OptionList::Text(const std::string &names,
                            std::optional<std::string> &target,
                            const std::string &help) {
  return Add(Row(names, help, "TEXT", [&target](const std::string &text) {
    target = text;
    return std::string();
  }));
}

OptionRow &OptionList::List(const std::string &names,
                            std::vector<std::string> &target,
                            const std::string &help) {
  OptionRow row = Row(names, help, "TEXT", [&target](const std::string &text) {
    target.push_back(text);
    return std::string();
  });
  row.repeated = true;
  return Add(std::move(row));
}

std::string ReadWholeNumber(const std::string &text, std::int64_t least,
                            std::int64_t most, std::int64_t &value) {
  const char *end = text.data() + text.size();
  // from_chars takes a minus sign but no plus sign or leading space, and "12x" leaves `at` on the
  // x, so it is refused.
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end || value < least ||
      value > most) {
    // A number out of range is already in `value` here, so use it only when the answer is empty.
    return "wants a whole number from " + std::to_string(least) + " to " +
           std::to_string(most) + ", not " + quoting::QuotedPrefix(text);
  }
  return {};
}

} // namespace hosting
