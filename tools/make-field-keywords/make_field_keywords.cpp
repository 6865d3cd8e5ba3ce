// make_field_keywords: writes the header that lists every keyword of the
// field vocabulary with its field's kind and limit, at build time.
//
//   make_field_keywords OUT.h
//
// The lists come from the tables the lookups and the setter read
// (fields::UserKeywords and the others), so the header cannot
// say anything the vocabulary does not do.  Beside the keywords it writes
// a text getter for each text field of the host's service list, reading
// within the limit of the keyword that names the same field.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "callcounter/fields/field_name.h"
#include "callcounter/fields/field_vocabulary.h"
#include "host/ts_service_list.h"

namespace {

using fields::FieldKeyword;
using fields::FieldKind;

std::string Describe(const FieldKeyword &row) {
  const std::string limit = std::to_string(row.limit);
  switch (row.kind) {
  case FieldKind::Text:
    return "text of at most " + limit + " characters";
  case FieldKind::Number:
    return "number of " + limit + " bits, 0 to " +
           std::to_string((1ull << row.limit) - 1);
  case FieldKind::NumberOrUnlimited:
    return "number of " + limit + " bits, 0 to " +
           std::to_string((1ull << row.limit) - 1) + "; 0 reads \"Unlimited\"";
  case FieldKind::Date:
    return "date, read as month/day/year (7/4/1996)";
  case FieldKind::TimeOfDay:
    return "minutes since midnight (" + limit +
           " bits), read as hours:minutes (8:05)";
  case FieldKind::FullName:
    return "FIRST, MIDDLE and LAST, one blank apart, each of at most " + limit +
           " characters";
  case FieldKind::ClockDate:
    return "the clock's date, read as month/day/year (7/4/1996)";
  case FieldKind::ClockText:
    return "the clock as the host writes it, at most " + limit + " characters";
  }
  return "";
}

const char *KindName(FieldKind kind) {
  switch (kind) {
  case FieldKind::Text:
    return "Text";
  case FieldKind::Number:
    return "Number";
  case FieldKind::NumberOrUnlimited:
    return "NumberOrUnlimited";
  case FieldKind::Date:
    return "Date";
  case FieldKind::TimeOfDay:
    return "TimeOfDay";
  case FieldKind::FullName:
    return "FullName";
  case FieldKind::ClockDate:
    return "ClockDate";
  case FieldKind::ClockText:
    return "ClockText";
  }
  return "Text";
}

// A constant per keyword, with what it names, and the whole list as a
// table for programs that go through every keyword.
void List(std::ostream &out, std::string_view space, std::string_view what,
          std::span<const FieldKeyword> rows) {
  out << "\n// " << what << "\nnamespace fields::" << space << " {\n";
  for (const FieldKeyword &row : rows) {
    out << "// " << Describe(row) << "\ninline constexpr char " << row.keyword
        << "[] = \"" << row.keyword << "\";\n";
  }
  out << "\ninline constexpr fields::FieldKeyword kAll[] = {\n";
  for (const FieldKeyword &row : rows) {
    out << "    {" << row.keyword
        << ", fields::FieldKind::" << KindName(row.kind) << ", " << row.limit
        << "},\n";
  }
  out << "};\n} // namespace fields::" << space << "\n";
}

std::uint16_t LimitOf(std::span<const FieldKeyword> rows,
                      std::string_view field) {
  for (const FieldKeyword &row : rows) {
    if (row.kind == FieldKind::Text &&
        fields::KeywordNamesField(row.keyword, field)) {
      return row.limit;
    }
  }
  return 0;
}

// One getter per text field: "std::string UserFirst(const Plugin &)".
bool Getter(std::ostream &out, std::span<const FieldKeyword> rows,
            std::string_view family, std::string_view field) {
  const std::uint16_t limit = LimitOf(rows, field);
  if (limit == 0) {
    std::cerr << "make_field_keywords: no keyword names the text field "
              << family << field << '\n';
    return false;
  }
  out << "inline std::string " << family << field
      << "(const Plugin &plugin) {\n  return Read<" << limit
      << ">(plugin, &Plugin::TsGet" << family << field << ");\n}\n";
  return true;
}

bool Write(std::ostream &out) {
  out << R"(// Every keyword of the field vocabulary (callcounter/fields/field_vocabulary.h),
// with the kind of its field and its limit, and a getter for each text
// field that reads it within its limit.  Written by the build from the
// vocabulary's own tables: do not edit.
//
//   fields::UserField(*this, fields::user::USERTOTALCALL)
//   fields::SetUserField(*this, fields::writable::TOTALCALL, "42")
//   fields::UserFirst(*this)
//
// Keywords are matched exactly: a name that is not below names nothing.
// Each list is also a table, fields::user::kAll and the others, in
// the order the keywords are tried.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "callcounter/fields/field_vocabulary.h"
#include "framework/plugin.h"
)";
  List(out, "user", "The caller's fields, read with fields::UserField.",
       fields::UserKeywords());
  List(out, "system",
       "The board's settings and the clock, read with "
       "fields::SystemField.",
       fields::SystemKeywords());
  List(out, "writable",
       "The caller's fields that fields::SetUserField stores: the\n"
       "// number fields have no \"USER\" in front; a longer text is the "
       "host's to cut.",
       fields::WritableKeywords());

  out << R"(
// The text fields, each read into a buffer of its own limit, so that no
// limit can be larger than the buffer it is written into.
namespace fields {

template <std::uint16_t Limit>
std::string Read(const Plugin &plugin,
                 void (Plugin::*getter)(char *, std::uint16_t) const noexcept) {
  char text[Limit + 1] = {};
  (plugin.*getter)(text, Limit);
  return std::string(text, strnlen(text, Limit));
}

)";
  bool complete = true;
  const auto user = fields::UserKeywords();
  const auto system = fields::SystemKeywords();
#define USER_GETTER(get_ord, set_ord, Field)                                   \
  complete = Getter(out, user, "User", #Field) && complete;
  TS_USER_TEXT_FIELDS(USER_GETTER)
#undef USER_GETTER
#define SYS_GETTER(ord, Setting)                                               \
  complete = Getter(out, system, "Sys", #Setting) && complete;
  TS_SYS_TEXT_SETTINGS(SYS_GETTER)
#undef SYS_GETTER
  out << "\n} // namespace fields\n";
  return complete;
}

} // namespace

// The framework's entry points ask for a plug-in; this program has none.
Plugin *CreatePlugin(LPSLOT) noexcept { return nullptr; }

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: make_field_keywords OUT.h\n";
    return 2;
  }
  std::ostringstream text;
  if (!Write(text)) {
    return 1;
  }
  // Rewritten only when it changes, so that what includes it is not
  // rebuilt for nothing.
  {
    std::ifstream old(argv[1], std::ios::binary);
    std::ostringstream before;
    before << old.rdbuf();
    if (old && before.str() == text.str()) {
      return 0;
    }
  }
  // Replaced whole (std::filesystem::rename replaces an old file on
  // Windows too), so that a build stopped half-way leaves no half header.
  const std::filesystem::path target = argv[1];
  const std::filesystem::path temporary = target.string() + ".new";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out << text.str();
  out.close();
  std::error_code ec;
  if (out) {
    std::filesystem::rename(temporary, target, ec);
  }
  if (!out || ec) {
    std::cerr << "make_field_keywords: cannot write " << argv[1] << '\n';
    std::filesystem::remove(temporary, ec);
    return 1;
  }
  return 0;
}
