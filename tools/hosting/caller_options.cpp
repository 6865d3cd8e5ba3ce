// The caller's options and the caller they describe.
#include "tools/hosting/caller_options.h"

#include "tools/hosting/host_inputs.h"
#include "tools/hosting/input_checks.h"

namespace hosting {

// Builds a caller from options and adds those options to a list. Values reach the options either
// through the list, whose handlers check each one before storing it, or directly, in which case
// Check must be called to find bad ones. Caller then layers them: filled texts or the unnamed
// caller's name at the bottom, the given name parts above, and the assignments on top. It ignores
// a failing assignment, so checking has to come first.
tarselw::UserRecord
CallerOptions::Caller(std::uint16_t line,
                      const tarselw::UserRecord &unnamed) const {
  tarselw::UserRecord caller;
  if (fill_fields) {
    FillUserTexts(caller);
  }
  // An option given as an empty text still counts as given, so an empty middle name alone is
  // enough to drop the unnamed caller's other parts.
  const bool named = first || middle || last || handle;
  // With only the first name "Ann" given, the last name becomes empty, not the unnamed caller's,
  // so two people's names are never mixed; with fill_fields it keeps its filled text.
  auto part = [&](const std::optional<std::string> &given,
                  const std::string &fallback, const std::string &filled) {
    if (given) {
      return *given;
    }
    return fill_fields ? filled : named ? std::string() : fallback;
  };
  caller.First = part(first, unnamed.First, caller.First);
  caller.Middle = part(middle, unnamed.Middle, caller.Middle);
  caller.Last = part(last, unnamed.Last, caller.Last);
  caller.Handle = part(handle, unnamed.Handle, caller.Handle);
  // The cast folds both spellings into the same 32 bits: -1 and 4294967295 give the same
  // identifier.
  caller.ID = id ? static_cast<std::uint32_t>(*id) : line;
  for (const std::string &assignment : user) {
    (void)SetUserInput(caller, assignment); // checked when given
  }
  return caller;
}

result::Result<void> CallerOptions::Check() const {
  const struct {
    const char *option, *keyword;
    const std::optional<std::string> &value;
  } parts[] = {{"--first", "FIRST", first},
               {"--middle", "MIDDLE", middle},
               {"--last", "LAST", last},
               {"--handle", "HANDLE", handle}};
  for (const auto &part : parts) {
    if (!part.value) {
      continue;
    }
    // The part is checked as the assignment it stands for, such as "FIRST=Ann", so the field's
    // rules live in one place.
    if (auto checked =
            CheckUserInput(std::string(part.keyword) + "=" + *part.value);
        !checked) {
      return result::Unexpected(std::string(part.option) + ": " +
                                checked.error());
    }
  }
  for (const std::string &assignment : user) {
    if (auto checked = CheckUserInput(assignment); !checked) {
      return result::Unexpected("--user: " + checked.error());
    }
  }
  return {};
}

void AddCallerOptions(OptionList &list, CallerOptions &options,
                      const std::string &group,
                      const tarselw::UserRecord &unnamed) {
  list.Group(group);
  list.Number("--id", options.id, INT32_MIN, UINT32_MAX,
              "User identifier (either spelling of 32 bits); the line "
              "number by default");
  // A name part is its field, so it takes the field's own check.
  auto text = [&](const char *name, const char *keyword,
                  std::optional<std::string> &value, const char *help,
                  const std::string &shown) {
    OptionRow &row = list.Text(name, value, help);
    if (!shown.empty()) {
      row.help += "; " + shown + " by default";
    }
    // The handler keeps a reference to the option's value, so the options must outlive the list's
    // use of it. A refused text leaves the earlier value untouched.
    row.take = [keyword, &value](const std::string &text) -> std::string {
      if (auto checked = CheckUserInput(std::string(keyword) + "=" + text);
          !checked) {
        return checked.error();
      }
      value = text;
      return {};
    };
  };
  text("--first", "FIRST", options.first, "First name", unnamed.First);
  text("--middle", "MIDDLE", options.middle, "Middle name (may be empty)",
       unnamed.Middle);
  text("--last", "LAST", options.last, "Last name", unnamed.Last);
  text("--handle", "HANDLE", options.handle, "Handle (nickname)",
       unnamed.Handle);
  OptionRow &user = list.List(
      "--user", options.user,
      "Any field of the caller by its keyword, e.g. USERTOTALCALL=41 or "
      "BIRTH=YYYY-MM-DD (numbers as numbers, dates as YYYY-MM-DD); may be "
      "repeated");
  user.value = "KEYWORD=VALUE";
  user.choices = UserInputStarts();
  user.take = [&options](const std::string &assignment) -> std::string {
    if (auto checked = CheckUserInput(assignment); !checked) {
      return checked.error();
    }
    // Assignments are appended, not merged by keyword; their order decides which one wins.
    options.user.push_back(assignment);
    return {};
  };
  list.Flag("--fill-fields", options.fill_fields,
            "Fill every text field of the caller to the most its record "
            "holds (W repeated) before the name options and --user, which "
            "still win: a buffer too small for what the host may write then "
            "shows, on the instrumented copy (--checked) at once");
  // Ends the group, so that options added later do not fall into it.
  list.Group({});
}

} // namespace hosting
