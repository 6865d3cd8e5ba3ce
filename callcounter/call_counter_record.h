// The one-line record of "call_cnt.cfg": the number of calls so far and
// the last caller, as in
//     42,"First Middle Last"
// with no line terminator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CallCounterRecord {
  std::int32_t count = 0;
  std::string name;

  // The record a first line holds: the leading number of field 1 (0 when
  // it has no digits) and field 2 as the splitter gives it.  A line with
  // no fields gives 0 and an empty name.
  static CallCounterRecord FromLine(std::string_view line);

  // The count as signed decimal text.
  std::string CountText() const;
  // The record as the file holds it.  The name is written unchanged,
  // double quotes included.
  std::string Text() const;
};
