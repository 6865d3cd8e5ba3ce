// The greeting window of WhoIsOnline, and the factory the entry points use.
#include "who_is_online.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "callcounter/fields/field_vocabulary.h"
#include "framework/dialog_style.h"

namespace {

using dialog_style::kDefaultButton;
using dialog_style::kNoId;
using dialog_style::kVisibleChild;
// A full board has hundreds of lines; the window shows the first of them.
constexpr std::size_t kShownUsers = 12;
constexpr std::uint16_t kLineHeight = 10;

// A name field of a broadcast record: its text up to the NUL, and never
// beyond the field, whatever the host sent.
template <std::size_t N> std::string_view Field(const char (&field)[N]) {
  return {field, strnlen(field, N)};
}

// "Line 2: Bob J Jones (BJ)": the parts that are there, one blank apart.
std::string Describe(const TsBroadEnter &user) {
  std::string text = "Line " + std::to_string(user.Slot) + ":";
  for (std::string_view part :
       {Field(user.First), Field(user.Middle), Field(user.Last)}) {
    if (!part.empty()) {
      text.append(" ").append(part);
    }
  }
  if (const std::string_view handle = Field(user.Handle); !handle.empty()) {
    text.append(" (").append(handle).append(")");
  }
  return text;
}

} // namespace

WhoIsOnline::WhoIsOnline(LPSLOT slot) noexcept : Plugin(slot) {
  TsCaption("Who is online");
}

std::uint16_t WhoIsOnline::Process() noexcept {
  try {
    // The users on the other lines, by line: ConnectList holds them
    // newest first, as the broadcasts announced them.
    std::vector<const TsBroadEnter *> others;
    for (const TsBroadEnter &user : ConnectList) {
      others.push_back(&user);
    }
    std::stable_sort(others.begin(), others.end(),
                     [](const TsBroadEnter *a, const TsBroadEnter *b) {
                       return a->Slot < b->Slot;
                     });

    std::vector<std::string> lines;
    for (const TsBroadEnter *user : others) {
      if (lines.size() == kShownUsers) {
        lines.push_back("... and " +
                        std::to_string(others.size() - kShownUsers) + " more");
        break;
      }
      lines.push_back(Describe(*user));
    }
    if (lines.empty()) {
      lines.push_back("Nobody else is on.");
    }

    using fields::SystemField;
    using fields::UserField;
    const std::string board = SystemField(*this, "SYSTEMNAME").value_or("");
    const std::string first = UserField(*this, "FIRST").value_or("");

    const auto rows = static_cast<std::uint16_t>(lines.size());
    const std::uint16_t list_top = 20;
    const std::uint16_t button_top = list_top + rows * kLineHeight + 5;
    TsNewDialog(("Who is online at " + board).c_str(), 100, 75, 165,
                button_top + 20);
    TsItemStatic(kNoId, 5, 5, 155, 8, kVisibleChild,
                 ("Hello, " + first + "!").c_str());
    for (std::uint16_t row = 0; row < rows; ++row) {
      TsItemStatic(kNoId, 10, list_top + row * kLineHeight, 150, 8,
                   kVisibleChild, lines[row].c_str());
    }
    TsItemButton(1, 55, button_top, 50, 15, kDefaultButton, "Continue");
    TsExecDialog();
  } catch (...) {
    // Out of memory: no exception may reach the host.
  }
  return 0;
}

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) WhoIsOnline(slot);
}
