// The caller on a line, as the host program's options and the session
// script's call events spell it: --id, --first, --middle, --last,
// --handle and --user KEYWORD=VALUE (any field by its keyword,
// host_inputs.h), with the same rules everywhere: each name part is
// checked as --user checks its field (input_checks.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "result/result.h"
#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/option_list.h"

namespace hosting {

struct CallerOptions {
  // Either spelling of the 32 bits: the record holds a signed UserID and
  // TsGetUserID answers an unsigned one.
  std::optional<std::int64_t> id;
  std::optional<std::string> first, middle, last, handle;
  // "KEYWORD=VALUE", each checked when it was given; applied last, in
  // order, so that a later one wins.
  std::vector<std::string> user;
  // Every text field filled to the most its record holds first
  // (FillUserTexts); the name parts given and `user` still win.
  bool fill_fields = false;

  // The caller on `line`: the user identifier is --id or the line number.
  // With no part of the name given the name is `unnamed`'s; with any part
  // given, the parts not given are empty (filled, with `fill_fields`).
  tarselw::UserRecord Caller(std::uint16_t line,
                             const tarselw::UserRecord &unnamed = {}) const;

  // Each name part and assignment as its field takes it (input_checks.h),
  // for options filled in without AddCallerOptions: "--first: FIRST holds
  // at most 20 characters, ..." for the first that does not fit.
  result::Result<void> Check() const;
};

// Adds the caller's options to `app` in `group` (none when empty); their
// help shows `unnamed`'s name parts as the defaults.
void AddCallerOptions(OptionList &list, CallerOptions &options,
                      const std::string &group = {},
                      const tarselw::UserRecord &unnamed = {});

} // namespace hosting
