// The field splitter: one field out of a comma-separated line whose
// fields may be double-quoted so that they can hold commas.
//
// The scanner's rules are kept exactly, odd corners included, because the
// record file and its readers depend on them: a quoted field is counted at
// its closing quote, text after that quote is appended to it, a quote in
// an unquoted field restarts the field, a doubled quote is no escape, and
// when no field matches the last field scanned is left behind.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "callcounter/fields/field_vocabulary.h"

namespace {

constexpr std::size_t kNothingStored = std::string_view::npos;

// Scans `line` for field `get_field` into `temp`, which holds at least
// line.size() + 1 bytes; nothing is ever stored beyond that.  Returns the
// length of the text left in `temp` (where its terminating NUL is), or
// kNothingStored for an empty line, which leaves `temp` untouched.
//
// The counters are wider than the 16 bits the field number has, so no
// line is too long to scan and the field counter never wraps round to
// meet a negative field number.
std::size_t Split(std::string_view line, char *temp,
                  std::int16_t get_field) noexcept {
  if (line.empty()) {
    return kNothingStored;
  }
  std::size_t x = 0;
  std::size_t y = 0;
  std::int64_t parse_field = 1;
  bool skip_comma = false;
  // Where the text left in `temp` ends: the last NUL stored, or, while
  // `open_end` is set, the end of characters stored after it.
  std::size_t text_end = 0;
  bool open_end = false;

  auto store = [&](char c) {
    temp[y] = c;
    ++y;
    text_end = y;
    open_end = true;
  };
  auto terminate = [&] {
    temp[y] = '\0';
    text_end = y;
    open_end = false;
  };

  while (x < line.size()) {
    const char c = line[x];
    if (c == '"') {
      y = 0;
      ++x;
      while (x < line.size() && line[x] != '"') {
        store(line[x]);
        ++x;
      }
      terminate();
      if (parse_field == get_field) {
        return text_end;
      }
      ++parse_field;
      skip_comma = true;
    } else if (c == ',') {
      if (skip_comma) {
        // This comma only closes the quoted field already counted.
        skip_comma = false;
        y = 0;
      } else {
        terminate();
        y = 0;
        if (parse_field == get_field) {
          return text_end;
        }
        ++parse_field;
      }
    } else {
      store(c);
      if (x == line.size() - 1) {
        terminate();
      }
    }
    ++x; // also steps over a closing quote
  }
  if (open_end) {
    // Only text appended after a closing quote and then ended by a comma
    // gets here: end it after that text rather than leave whatever the
    // buffer held beyond it.  It lies before that comma, inside the bound.
    temp[text_end] = '\0';
  }
  return text_end;
}

} // namespace

void fields::SplitField(const char *line, char *field,
                        std::int16_t number) noexcept {
  Split(line, field, number);
}

void fields::SplitField(std::string_view line, std::string &field,
                        std::int16_t number) {
  if (line.empty()) {
    return;
  }
  std::string text(line.size() + 1, '\0');
  const std::size_t length = Split(line, text.data(), number);
  text.resize(length);
  field = std::move(text);
}
