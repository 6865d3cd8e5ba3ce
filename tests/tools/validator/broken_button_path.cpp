// A "time bank" with one fault on a button's path, chosen when it is
// compiled; its PLUGPROCESS is sound.  Process shows the minutes left with
// "Deposit 10 min" and "Leave"; the deposit sets two fields and shows a
// receipt.  FIELD_IN_BUTTON reads the caller's first name into too small a
// buffer in Button, ITEM_OUTSIDE_RECEIPT puts an item of the receipt
// outside it, RECEIPT_NOT_SHOWN begins the receipt and never shows it.
#include <cstdio>
#include <new>

#include "framework/dialog_style.h"
#include "framework/plugin.h"

namespace {

using namespace dialog_style;

constexpr std::uint16_t kDeposit = 100;
constexpr std::uint16_t kLeave = 101;
// A visible push button that is not the default one.
constexpr std::uint32_t kPushButton = 0x50010000;

class TimeBank : public Plugin {
public:
  using Plugin::Plugin;
  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    char minutes[16];
    std::snprintf(minutes, sizeof minutes, "%u min", TsGetUserDayTimeLeft());
    TsNewDialog("Time bank", 100, 75, 140, 60);
    TsItemStatic(kNoId, 5, 5, 60, 8, kVisibleChild, "Left today:");
    TsItemStatic(kNoId, 70, 5, 60, 8, kVisibleChild, minutes);
    TsItemButton(kDeposit, 5, 40, 70, 14, kDefaultButton, "Deposit 10 min");
    TsItemButton(kLeave, 85, 40, 50, 14, kPushButton, "Leave");
    TsExecDialog();
    return 0;
  }
  std::uint16_t Button(std::uint16_t id) noexcept override {
    if (id != kDeposit) {
      return 0;
    }
#if defined(FIELD_IN_BUTTON)
    char first[12];
#else
    char first[21];
#endif
    TsGetUserFirst(first, 20);
    TsSetUserDayTimeLeft(
        static_cast<std::uint16_t>(TsGetUserDayTimeLeft() + 10));
    TsSetUserWeekTimeLeft(
        static_cast<std::uint16_t>(TsGetUserWeekTimeLeft() - 10));
    char thanks[48];
    std::snprintf(thanks, sizeof thanks, "Thank you, %.20s", first);
    TsNewDialog("Receipt", 110, 85, 120, 40);
    TsItemStatic(kNoId, 5, 5, 110, 8, kVisibleChild, thanks);
#if defined(ITEM_OUTSIDE_RECEIPT)
    TsItemStatic(kNoId, 5, 60, 110, 8, kVisibleChild, "10 min deposited");
#endif
    TsItemButton(1, 40, 22, 40, 14, kDefaultButton, "OK");
#if !defined(RECEIPT_NOT_SHOWN)
    TsExecDialog();
#endif
    return 0;
  }
};

} // namespace

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) TimeBank(slot);
}
