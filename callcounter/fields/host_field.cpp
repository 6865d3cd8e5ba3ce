// Reading the host's answers for the keyword tables (see host_field.h).
#include "callcounter/fields/host_field.h"

#include <cstring>

namespace fields::host_field {

namespace {

// The host promises a NUL within limit + 1 bytes; the buffer is zeroed so
// the text still ends inside it should a host break that promise.
std::string TextIn(std::string &buffer) {
  buffer.resize(std::strlen(buffer.c_str()));
  return std::move(buffer);
}

} // namespace

std::string ReadText(const Plugin &plugin, TextGetter getter,
                     std::uint16_t limit) {
  std::string buffer(std::size_t{limit} + 1, '\0');
  (plugin.*getter)(buffer.data(), limit);
  return TextIn(buffer);
}

std::string ReadDateText(const Plugin &plugin, DateTextService service,
                         std::uint32_t value, std::uint16_t limit) {
  std::string buffer(std::size_t{limit} + 1, '\0');
  (plugin.*service)(value, buffer.data(), limit);
  return TextIn(buffer);
}

std::string MonthDayYear(std::uint32_t date) {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  ::TsDateDecode(date, &year, &month, &day);
  return std::to_string(month) + "/" + std::to_string(day) + "/" +
         std::to_string(year);
}

} // namespace fields::host_field
