// The one-line record of "call_cnt.cfg".
#include "callcounter/call_counter_record.h"

#include "callcounter/fields/number_text.h"
#include "callcounter/marlek.h"

CallCounterRecord CallCounterRecord::FromLine(std::string_view line) {
  // The line is a C text on the platform: a NUL ends it.
  line = line.substr(0, line.find('\0'));
  std::string count_field;
  CallCounterRecord record;
  Marlek::cqparse(line, count_field, 1);
  Marlek::cqparse(line, record.name, 2);
  record.count = static_cast<std::int32_t>(fields::ReadDecimal(count_field));
  return record;
}

std::string CallCounterRecord::CountText() const {
  return fields::SignedDecimalText(static_cast<std::uint32_t>(count));
}

std::string CallCounterRecord::Text() const {
  std::string text = CountText();
  text.reserve(text.size() + name.size() + 3);
  text += ",\"";
  text += name;
  text += '"';
  return text;
}
