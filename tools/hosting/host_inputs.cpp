// The caller's fields and the board's settings by keyword: the keyword
// list of the field vocabulary joined to the stand-in host's records by
// field name (callcounter/fields/field_name.h), once, in a table per record.
#include "tools/hosting/host_inputs.h"

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "callcounter/fields/field_keywords.h"
#include "callcounter/fields/field_name.h"
#include "quoting/quoting.h"
#include "tools/hosting/host_date.h"
#include "tools/hosting/terminal_text.h"

namespace hosting {
namespace {

using fields::FieldKeyword;
using fields::FieldKind;

// The first characters of an outside value, for a message.
// It may reach a terminal by way of an exception (Ventrik::testing), so it
// is made safe for one.
std::string Quoted(std::string_view text) {
  // The cut comes first and the cleaning second, so TerminalText only sees the prefix that will be
  // shown, and the quotes stand around the finished text.
  return "\"" + TerminalText(quoting::Prefix(text)) + "\"";
}

// One field of a record: its name in the service lists, and how to read
// and write it as a text, a number of some width or a date value.
template <class Record> struct RecordField {
  // A view of the literal that the macros below make with #Field, so it stays valid as long as the
  // program runs.
  std::string_view name;
  // Set for a text field only, and left null for a number. UserInput tells the two sorts of row
  // apart by this pointer, so a row has either `text` or the pair `get` and `set`.
  std::string Record::*text = nullptr;
  std::uint32_t (*get)(const Record &) = nullptr;
  void (*set)(Record &, std::uint32_t) = nullptr;
  // The field's width, from which Number and Range work out the values allowed; TEXT_FIELD leaves
  // it 0.
  unsigned bits = 0; // of a number
};

// Spells the record's member once and uses it twice, as the row's name and as the pointer to it,
// so the two cannot drift apart.
#define TEXT_FIELD(Record, Field)                                              \
  RecordField<Record> { #Field, &Record::Field }
// The width is pasted into a type name, so it has to reach this macro as a plain 8, 16 or 32. The
// setter narrows without a check: 300 put into an 8-bit field would become 44. The range therefore
// has to be checked before `set` is called, as Store does by way of Number.
#define NUMBER_FIELD(Record, Field, width)                                     \
  RecordField<Record> {                                                        \
#Field, nullptr,                                                           \
        [](const Record &r) -> std::uint32_t { return r.Field; },              \
        [](Record &r, std::uint32_t v) {                                       \
          r.Field = static_cast<std::uint##width##_t>(v);                      \
        },                                                                     \
        width   \
  }

using tarselw::BoardSettings;
using tarselw::UserRecord;

// Built on the first call and not changed afterwards, so the row pointers that FieldNamed hands
// out stay valid. The numbers listed as read-only get a setter like the others, so an assignment
// by keyword can fill them too. Dates go in as 32-bit numbers; the keyword's kind, not this table,
// makes Store and UserInput treat them as days.
const std::vector<RecordField<UserRecord>> &UserRecordFields() {
  static const std::vector<RecordField<UserRecord>> fields = [] {
    std::vector<RecordField<UserRecord>> out;
// The service lists also carry ordinals, which the table has no use for; each local macro takes
// them as parameters only to match its list's shape.
#define TEXT_INPUT(get_ord, set_ord, Field)                                    \
  out.push_back(TEXT_FIELD(UserRecord, Field));
    TS_USER_TEXT_FIELDS(TEXT_INPUT)
#undef TEXT_INPUT
#define NUMBER(get_ord, set_ord, Field, bits)                                  \
  out.push_back(NUMBER_FIELD(UserRecord, Field, bits));
    TS_USER_NUMBER_FIELDS(NUMBER)
#undef NUMBER
#define READONLY(ord, Field, bits)                                             \
  out.push_back(NUMBER_FIELD(UserRecord, Field, bits));
    TS_USER_READONLY_NUMBERS(READONLY)
#undef READONLY
#define DATE(ord, Field) out.push_back(NUMBER_FIELD(UserRecord, Field, 32));
    TS_USER_DATE_FIELDS(DATE)
#undef DATE
    return out;
  }();
  return fields;
}

// Built like the caller's table, from the board's text and number settings. It takes no dates or
// clock values: SetBoard turns the clock's keywords away before it looks here.
const std::vector<RecordField<BoardSettings>> &BoardFields() {
  static const std::vector<RecordField<BoardSettings>> fields = [] {
    std::vector<RecordField<BoardSettings>> out;
#define TEXT_INPUT(ord, Setting)                                               \
  out.push_back(TEXT_FIELD(BoardSettings, Setting));
    TS_SYS_TEXT_SETTINGS(TEXT_INPUT)
#undef TEXT_INPUT
#define NUMBER(ord, Setting, bits)                                             \
  out.push_back(NUMBER_FIELD(BoardSettings, Setting, bits));
    TS_SYS_NUMBER_SETTINGS(NUMBER)
#undef NUMBER
    return out;
  }();
  return fields;
}

#undef TEXT_FIELD
#undef NUMBER_FIELD

// The first row that matches wins. The match is left to KeywordNamesField and not to ==, because a
// keyword and a record's member need not be spelled alike. Null means that the record has no
// member for the keyword, which callers report as a refusal.
template <class Record>
const RecordField<Record> *
FieldNamed(const std::vector<RecordField<Record>> &fields,
           std::string_view keyword) {
  for (const RecordField<Record> &field : fields) {
    if (fields::KeywordNamesField(keyword, field.name)) {
      return &field;
    }
  }
  return nullptr;
}

// The match is exact, capitals included; a keyword in another case is not found, and Meant then
// offers the right one. The pointer goes into the list's own storage, so it outlives the span
// passed in.
const FieldKeyword *Find(std::span<const FieldKeyword> list,
                         std::string_view keyword) {
  for (const FieldKeyword &row : list) {
    if (row.keyword == keyword) {
      return &row;
    }
  }
  return nullptr;
}

// Lists each keyword of the vocabulary, also those that Store or its callers refuse to set.
std::string Known(std::span<const FieldKeyword> list, std::string_view what) {
  std::string text = "the " + std::string(what) + " are";
  for (const FieldKeyword &row : list) {
    text += " " + std::string(row.keyword);
  }
  return text;
}

// Whether `a` becomes `b` by one edit: a character put in, taken out or
// changed, or two neighbours swapped.
bool OneEditApart(std::string_view a, std::string_view b) {
  // With the shorter text in `a`, a character put in and one taken out are the same case below.
  if (a.size() > b.size()) {
    std::swap(a, b);
  }
  if (b.size() - a.size() > 1) {
    return false;
  }
  // Finds the first place where the two differ; an edit, if there is one, has to begin there.
  std::size_t at = 0;
  while (at < a.size() && a[at] == b[at]) {
    ++at;
  }
  // Skips the extra character of the longer text: for BRTH and BIRTH, `at` is 1 and both rests are
  // RTH.
  if (a.size() < b.size()) {
    return a.substr(at) == b.substr(at + 1);
  }
  // This has to come before the substr calls below: with `at` at the end, at + 1 would lie past
  // the text and substr would throw.
  if (at == a.size()) {
    return false; // the same
  }
  return a.substr(at + 1) == b.substr(at + 1) ||
         (at + 1 < a.size() && a[at] == b[at + 1] && a[at + 1] == b[at] &&
          a.substr(at + 2) == b.substr(at + 2));
}

// The keywords `keyword` was probably meant to be: the lookup's keyword
// for a setter's one (which drops the "USER"), or those one edit away or
// in another case.
std::vector<std::string_view> Meant(std::span<const FieldKeyword> list,
                                    std::string_view keyword) {
  // TOTALCALL finds USERTOTALCALL this way. Such a hit is returned alone, without a search for
  // similar spellings.
  if (const FieldKeyword *row = Find(list, "USER" + std::string(keyword))) {
    return {row->keyword};
  }
  std::vector<std::string_view> meant;
  for (const FieldKeyword &row : list) {
    // The case test is needed besides the edit test, since a keyword typed in small letters
    // differs in many places at once.
    if (OneEditApart(row.keyword, keyword) ||
        fields::SameInCapitals(row.keyword, keyword)) {
      meant.push_back(row.keyword);
    }
  }
  return meant;
}

// For BRTH the text begins: no user field "BRTH" (did you mean BIRTH?). Several suggestions are
// joined by "or", with none the bracket is left out, and the full list of keywords follows in each
// case.
std::string Unknown(std::span<const FieldKeyword> list, std::string_view what,
                    std::string_view keyword) {
  std::string text = "no " + std::string(what) + " " + Quoted(keyword);
  const std::vector<std::string_view> meant = Meant(list, keyword);
  for (std::size_t i = 0; i < meant.size(); ++i) {
    text += i == 0 ? " (did you mean " : " or ";
    text += meant[i];
  }
  if (!meant.empty()) {
    text += "?)";
  }
  return text + "; " + Known(list, std::string(what) + "s");
}

// Takes a leading minus but no plus and no blanks, and the whole text has to be used up: "12a" and
// "+5" give nothing, as does a number too big for 64 bits.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const char *end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || at != end) {
    return std::nullopt;
  }
  return value;
}

// The shift is done in 64 bits because shifting a 32-bit one by 32 is undefined. For 16 bits the
// top is 65535.
std::string Range(unsigned bits) {
  const std::uint64_t top = (std::uint64_t{1} << bits) - 1;
  // A 32-bit field is read back signed: a negative value is its pattern.
  return bits == 32
             ? "a whole number from -2147483648 to " + std::to_string(top)
             : "a whole number from 0 to " + std::to_string(top);
}

// A number of `bits`, within its range; `error` says why not.
std::uint32_t Number(std::string_view keyword, std::string_view value,
                     unsigned bits, std::string &error) {
  // A 32-bit field takes both readings of its pattern, so -1 and 4294967295 are stored alike. The
  // 0 returned on failure is also a valid number: the caller has to pass in an empty `error` and
  // look at that, not at the result.
  const std::optional<std::int64_t> number = WholeNumber(value);
  const std::int64_t top = (std::int64_t{1} << bits) - 1;
  const std::int64_t bottom = bits == 32 ? -(std::int64_t{1} << 31) : 0;
  if (!number || *number < bottom || *number > top) {
    error =
        std::string(keyword) + " is " + Range(bits) + ", not " + Quoted(value);
    return 0;
  }
  return static_cast<std::uint32_t>(*number);
}

// A time of day in minutes: "480" or "8:00".
std::optional<std::uint32_t> Minutes(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    // Without a colon the text is the minutes themselves, up to 65535, so a value past one day is
    // accepted.
    const auto number = WholeNumber(text);
    return number && *number >= 0 && *number <= 0xFFFF
               ? std::optional<std::uint32_t>(*number)
               : std::nullopt;
  }
  const auto hours = WholeNumber(text.substr(0, colon));
  const std::string_view minutes_text = text.substr(colon + 1);
  const auto minutes = WholeNumber(minutes_text);
  // The minutes need exactly two characters, so "8:5" is refused and not taken for 8:05. The hours
  // have no limit of 23 here.
  if (!hours || !minutes || minutes_text.size() != 2 || *hours < 0 ||
      *minutes < 0 || *minutes > 59 || text.front() == '+') {
    return std::nullopt;
  }
  // "8:30" gives 8 * 60 + 30 = 510. The last one that fits is "1092:15", which is 65535.
  const std::int64_t total = *hours * 60 + *minutes;
  return total <= 0xFFFF ? std::optional<std::uint32_t>(total) : std::nullopt;
}

// Both are views into the assignment's text and must not outlive it.
struct Assignment {
  std::string_view keyword, value;
};

std::optional<Assignment> Split(std::string_view text, std::string &error) {
  // Only the first equals sign divides, so a value may contain more of them. An empty keyword is
  // refused but an empty value is not: "FIRST=" clears a text, while a number refuses it later.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    error = "wants KEYWORD=VALUE, not " + Quoted(text);
    return std::nullopt;
  }
  return Assignment{text.substr(0, equals), text.substr(equals + 1)};
}

// Stores `value` into `field` of `record` as the keyword's row says.
template <class Record>
std::string Store(Record &record, const RecordField<Record> &field,
                  const FieldKeyword &row, std::string_view value) {
  std::string error;
  const std::string keyword(row.keyword);
  // The keyword's row gives the kind and the text limit, the record's row the way in and the
  // number's width. The two have to agree, a text kind with a `text` pointer and the others with
  // `set`, as nothing here tests it. Each case checks before it writes, so a refused value leaves
  // the record as it was.
  switch (row.kind) {
  case FieldKind::Text:
    // The host's texts end at their first NUL: a text with one inside
    // would be cut where its writer did not mean.
    if (value.find('\0') != std::string_view::npos) {
      return keyword + " holds no NUL byte, not " + Quoted(value);
    }
    // Counts bytes, and a text of exactly the limit still passes.
    if (value.size() > row.limit) {
      return keyword + " holds at most " + std::to_string(row.limit) +
             " characters, not " + std::to_string(value.size()) + " (" +
             Quoted(value) + ")";
    }
    record.*field.text = std::string(value);
    return "";
  case FieldKind::Number:
  case FieldKind::NumberOrUnlimited: {
    const std::uint32_t number = Number(keyword, value, field.bits, error);
    if (error.empty()) {
      field.set(record, number);
    }
    return error;
  }
  case FieldKind::Date:
    // HostDay takes a day alone, so a value with a clock time is refused; what is stored is the
    // day's midnight.
    if (const auto day = HostDay(value)) {
      field.set(record, *day);
      return "";
    }
    return keyword + " is a date from " + kFirstDay + " to " + kLastDay +
           " written YYYY-MM-DD, not " + Quoted(value);
  case FieldKind::TimeOfDay:
    if (const auto minutes = Minutes(value)) {
      field.set(record, *minutes);
      return "";
    }
    return keyword +
           " is a time of day, minutes after midnight from 0 to "
           "65535 or H:MM (8:30), not " +
           Quoted(value);
  // SetUser answers for the full name and SetBoard for the clock kinds before they call this, with
  // a better hint; a kind that still arrives here is refused.
  case FieldKind::FullName:
  case FieldKind::ClockDate:
  case FieldKind::ClockText:
    break;
  }
  return keyword + " cannot be set";
}

// Empty, or why the caller's field was not set.
std::string SetUser(UserRecord &caller, std::string_view assignment) {
  std::string error;
  const auto parts = Split(assignment, error);
  if (!parts) {
    return error;
  }
  const std::span<const FieldKeyword> list = fields::user::kAll;
  const FieldKeyword *row = Find(list, parts->keyword);
  if (row == nullptr) {
    return Unknown(list, "user field", parts->keyword);
  }
  // Tested before the record is searched, because the full name is put together from three members
  // and has none of its own to store into.
  if (row->kind == FieldKind::FullName) {
    return std::string(row->keyword) +
           " is FIRST, MIDDLE and LAST together: set those";
  }
  const RecordField<UserRecord> *field =
      FieldNamed(UserRecordFields(), row->keyword);
  if (field == nullptr) {
    return std::string(row->keyword) + " cannot be set";
  }
  return Store(caller, *field, *row, parts->value);
}

// Empty, or why the board's setting was not set.
std::string SetBoard(BoardSettings &board, std::string_view assignment) {
  std::string error;
  const auto parts = Split(assignment, error);
  if (!parts) {
    return error;
  }
  const std::span<const FieldKeyword> list = fields::system::kAll;
  const FieldKeyword *row = Find(list, parts->keyword);
  if (row == nullptr) {
    return Unknown(list, "board setting", parts->keyword);
  }
  // These come from the clock and not from a stored setting, so the message points to the option
  // that sets it.
  if (row->kind == FieldKind::ClockDate || row->kind == FieldKind::ClockText) {
    return std::string(row->keyword) +
           " is the clock's: set the clock with --now";
  }
  const RecordField<BoardSettings> *field =
      FieldNamed(BoardFields(), row->keyword);
  if (field == nullptr) {
    return std::string(row->keyword) + " cannot be set";
  }
  return Store(board, *field, *row, parts->value);
}

// Turns the convention used above, where an empty text means success, into the Result that callers
// outside get.
result::Result<void> Checked(std::string why) {
  if (why.empty()) {
    return {};
  }
  return result::Unexpected(std::move(why));
}

} // namespace

result::Result<void> SetUserInput(UserRecord &caller,
                                  std::string_view assignment) {
  return Checked(SetUser(caller, assignment));
}

result::Result<void> SetBoardInput(BoardSettings &board,
                                   std::string_view assignment) {
  return Checked(SetBoard(board, assignment));
}

// A day given alone means its midnight here; DayAtNoon is not applied.
result::Result<std::uint32_t> ParseClock(std::string_view text) {
  if (const auto value = HostClock(text)) {
    return *value;
  }
  return result::Unexpected(
      std::string("the clock is YYYY-MM-DD HH:MM:SS (or YYYY-MM-DD HH:MM, "
                  "or YYYY-MM-DD), from ") +
      kFirstDay + " to " + kLastClock + ", not " + Quoted(text));
}

// Goes through the ordinary setter, so the lengths are those an assignment may have. A keyword
// without a member in the record is refused there, and the dropped result just leaves it out.
// Numbers and dates keep their values.
void FillUserTexts(UserRecord &caller) {
  for (const FieldKeyword &row : fields::user::kAll) {
    if (row.kind == FieldKind::Text) {
      (void)SetUserInput(caller, std::string(row.keyword) + "=" +
                                     std::string(row.limit, 'W'));
    }
  }
}

result::Result<std::string> UserInput(const UserRecord &caller,
                                      std::string_view keyword) {
  const std::span<const FieldKeyword> list = fields::user::kAll;
  const FieldKeyword *row = Find(list, keyword);
  if (row == nullptr) {
    return result::Unexpected(Unknown(list, "user field", keyword));
  }
  if (row->kind == FieldKind::FullName) {
    // Both blanks are put in whatever the parts hold, so an empty middle name leaves two in a row.
    return caller.First + " " + caller.Middle + " " + caller.Last;
  }
  const RecordField<UserRecord> *field =
      FieldNamed(UserRecordFields(), row->keyword);
  if (field == nullptr) {
    return result::Unexpected(std::string(row->keyword) +
                              " is no field of the record");
  }
  // Has to come before `get` is called, which is null in a text field's row.
  if (field->text != nullptr) {
    return caller.*field->text;
  }
  // Read back unsigned: a 32-bit field set to -1 gives "4294967295", and a time set as "8:30"
  // gives "510". Number and Minutes accept those forms again.
  const std::uint32_t value = field->get(caller);
  // Gives the day only; a time of day inside the value is dropped.
  if (row->kind == FieldKind::Date) {
    return DayText(value);
  }
  return std::to_string(value);
}

} // namespace hosting
