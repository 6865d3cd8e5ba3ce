// The caller's options and the caller they describe.
#include "tools/hosting/caller_options.h"

#include "tools/hosting/host_inputs.h"
#include "tools/hosting/number_option.h"

namespace hosting {

tarselw::UserRecord
CallerOptions::Caller(std::uint16_t line,
                      const tarselw::UserRecord &unnamed) const {
  tarselw::UserRecord caller;
  // Tests whether a part was given, not whether it has text: an empty --middle alone also drops
  // the fallback name. With only --first Ann given, the other three parts are empty.
  const bool named = first || middle || last || handle;
  auto part = [named](const std::optional<std::string> &given,
                      const std::string &fallback) {
    return named ? given.value_or("") : fallback;
  };
  caller.First = part(first, unnamed.First);
  caller.Middle = part(middle, unnamed.Middle);
  caller.Last = part(last, unnamed.Last);
  caller.Handle = part(handle, unnamed.Handle);
  // The cast folds both spellings into the same 32 bits: -1 becomes 4294967295.
  caller.ID = id ? static_cast<std::uint32_t>(*id) : line;
  // Applied after the name and the identifier, so an assignment to one of those fields replaces
  // what the other options set.
  for (const std::string &assignment : user) {
    SetUserInput(caller, assignment); // checked when given
  }
  return caller;
}

// The options are bound by reference, so `options` must stay in place until `app` has parsed.
void AddCallerOptions(CLI::App &app, CallerOptions &options,
                      const std::string &group,
                      const tarselw::UserRecord &unnamed) {
  auto in_group = [&group](CLI::Option *option) {
    if (!group.empty()) {
      option->group(group);
    }
    return option;
  };
  auto text = [&](const char *name, std::optional<std::string> &value,
                  const char *help, const std::string &shown) {
    CLI::Option *option = in_group(app.add_option(name, value, help));
    // Changes the help text only. The optional stays unset, which is how Caller tells a default
    // from a part that was given.
    if (!shown.empty()) {
      option->default_str(shown);
    }
  };
  // The range spans the signed and the unsigned spelling, from -2147483648 to 4294967295.
  in_group(AddNumberOption(app, "--id", options.id, INT32_MIN, UINT32_MAX,
                           "User identifier (either spelling of 32 bits); "
                           "the line number by default"));
  text("--first", options.first, "First name", unnamed.First);
  text("--middle", options.middle, "Middle name (may be empty)",
       unnamed.Middle);
  text("--last", options.last, "Last name", unnamed.Last);
  text("--handle", options.handle, "Handle (nickname)", unnamed.Handle);
  in_group(app.add_option("--user", options.user,
                          "Any field of the caller by its keyword, e.g. "
                          "USERTOTALCALL=41 or BIRTH=YYYY-MM-DD (numbers as "
                          "numbers, dates as YYYY-MM-DD); may be repeated"))
      ->type_name("KEYWORD=VALUE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::Validator(
          [](std::string &assignment) {
            // Tries the assignment on a throwaway record. The string returned is the error message
            // CLI11 reports, and an empty one accepts the value, so a bad assignment fails at
            // parsing and Caller need not check again.
            tarselw::UserRecord scratch;
            return SetUserInput(scratch, assignment);
          },
          ""));
}

} // namespace hosting
