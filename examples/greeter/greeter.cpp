// The greeting window, and the factory the entry points use.
#include "greeter.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "callcounter/fields/field_vocabulary.h"
#include "framework/dialog_style.h"

namespace {

using namespace dialog_style;
namespace user = fields::user;
namespace board = fields::system;

// The hour of the host's time text.  Its format is the host's: it starts
// with the hour ("08:30:00", "8:30 AM"), and a host that writes twelve
// hours says "PM" after noon.
int Hour(const std::string &time) {
  int hour = 0;
  for (std::size_t i = 0;
       i < time.size() && i < 2 && time[i] >= '0' && time[i] <= '9'; ++i) {
    hour = hour * 10 + (time[i] - '0');
  }
  const bool pm = time.find("PM") != std::string::npos ||
                  time.find("pm") != std::string::npos;
  return pm && hour < 12 ? hour + 12 : hour;
}

// "12/24" of "12/24/1990": a date's month and day.
std::string_view MonthAndDay(std::string_view date) {
  return date.substr(0, date.rfind('/'));
}

// A name field of a broadcast record, never read beyond the field.
template <std::size_t N> std::string_view Field(const char (&field)[N]) {
  return {field, strnlen(field, N)};
}

} // namespace

Greeter::Greeter(LPSLOT slot) noexcept : Plugin(slot) { TsCaption("Greeter"); }

std::uint16_t Greeter::Process() noexcept {
  try {
    using fields::SystemField;
    using fields::UserField;
    const std::string first = fields::UserFirst(*this);
    const std::string greeting =
        Hour(SystemField(*this, board::TIMENOW).value_or("")) < 12
            ? "Good morning, "
            : "Good evening, ";
    const std::string calls =
        UserField(*this, user::USERTOTALCALL).value_or("");
    const std::string today =
        SystemField(*this, board::TODAYSDATE).value_or("");
    const bool birthday =
        MonthAndDay(UserField(*this, user::BIRTH).value_or("")) ==
        MonthAndDay(today);

    std::string others;
    for (const TsBroadEnter &other : ConnectList) {
      others += std::string(others.empty() ? "Also on: " : ", ") +
                std::string(Field(other.First)) + " (line " +
                std::to_string(other.Slot) + ")";
    }

    TsNewDialog(("Greetings from " + fields::SysSystemName(*this)).c_str(), 100,
                75, 165, 70);
    TsItemStatic(kNoId, 5, 5, 155, 8, kVisibleChild,
                 (greeting + first + "!").c_str());
    TsItemStatic(kNoId, 5, 15, 155, 8, kVisibleChild,
                 ("This is your call number " + calls + ".").c_str());
    if (birthday) {
      TsItemStatic(kNoId, 5, 25, 155, 8, kVisibleChild, "Happy birthday!");
    }
    TsItemStatic(kNoId, 5, 35, 155, 8, kVisibleChild,
                 others.empty() ? "Nobody else is on." : others.c_str());
    TsItemButton(1, 55, 50, 50, 15, kDefaultButton, "Continue");
    TsExecDialog();
  } catch (...) {
    // Out of memory: no exception may reach the host.
  }
  return 0;
}

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) Greeter(slot);
}
