// The check of an assignment by keyword, and the keywords it knows.
#include "tools/hosting/input_checks.h"

#include <span>

#include "callcounter/fields/field_keywords.h"
#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/host_inputs.h"

namespace hosting {
namespace {

using fields::FieldKeyword;
using fields::FieldKind;

// Leaves out the kinds that SetUser and SetBoard refuse by kind, so completion does not offer a
// keyword that has no value to take.
std::vector<std::string> Starts(std::span<const FieldKeyword> list) {
  std::vector<std::string> starts;
  for (const FieldKeyword &row : list) {
    if (row.kind != FieldKind::FullName && row.kind != FieldKind::ClockDate &&
        row.kind != FieldKind::ClockText) {
      starts.push_back(std::string(row.keyword) + "=");
    }
  }
  return starts;
}

} // namespace

// Runs the real setter on a record that is then thrown away, so the check and the later setting
// follow the same rules and give the same message.
result::Result<void> CheckUserInput(std::string_view assignment) {
  tarselw::UserRecord scratch;
  return SetUserInput(scratch, assignment);
}

result::Result<void> CheckBoardInput(std::string_view assignment) {
  tarselw::BoardSettings scratch;
  return SetBoardInput(scratch, assignment);
}

std::vector<std::string> UserInputStarts() {
  return Starts(fields::user::kAll);
}

std::vector<std::string> BoardInputStarts() {
  return Starts(fields::system::kAll);
}

} // namespace hosting
