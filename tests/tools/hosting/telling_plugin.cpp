// A plug-in that tells, in its slot's caption, which request it got last
// and with what, and answers each with a number of its own: a session can
// then check every request a host makes through the module's boundary.
// Process shows a window and stores the caller's total calls, one more;
// the command "unfit" shows a window whose items do not fit it.
#include <cstdio>
#include <new>
#include <string>

#include "framework/dialog_style.h"
#include "framework/plugin.h"

namespace {

// Nearly every override here describes its request as text and hands that, with a lambda for the
// answer, to Told. Told sets the caption first and runs the lambda second, so a request that opens
// a window has already been named by then. Type is the exception: it answers 1 and leaves the
// caption alone. The object keeps no state of its own, and the call total is read and written
// through the Ts functions.
std::string Hex(const std::uint8_t *data, std::uint16_t len) {
  std::string text;
  for (std::uint16_t i = 0; i < len; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", data[i]);
    text += two;
  }
  return text;
}

class Telling : public Plugin {
public:
  explicit Telling(LPSLOT slot) noexcept : Plugin(slot) {}

  std::uint16_t Type() noexcept override { return 1; }
  std::uint16_t Process() noexcept override {
    return Told("Process", [&] {
      using namespace dialog_style;
      TsNewDialog("Telling", 10, 10, 100, 40);
      TsItemStatic(kNoId, 5, 5, 40, 8, kVisibleChild, "Calls :");
      TsItemStatic(kNoId, 50, 5, 40, 8, kVisibleChild,
                   std::to_string(TsGetUserTotalCall()).c_str());
      // The label above was built from the old total, so a caller with 7 calls sees 7 while 8 is
      // stored. The sum is an int, and the cast wraps 65535 to 0.
      TsSetUserTotalCall(static_cast<std::uint16_t>(TsGetUserTotalCall() + 1));
      TsItemButton(1, 30, 20, 40, 12, kDefaultButton, "OK");
      TsExecDialog();
      return 100;
    });
  }
  std::uint16_t Dialog(std::uint16_t result) noexcept override {
    return Told("Dialog(" + std::to_string(result) + ")", [] { return 101; });
  }
  // Only the first two bytes are read, with no terminator needed, so a pointer that is not null
  // must have two readable bytes behind it.
  int DravelData(void *data, int more) noexcept override {
    const std::string bytes =
        data == nullptr ? "null" : std::string(static_cast<char *>(data), 2);
    return Told("Data(" + bytes + ", " + std::to_string(more) + ")",
                [] { return 102; });
  }
  std::uint16_t Mouse(std::uint8_t code, std::uint16_t x,
                      std::uint16_t y) noexcept override {
    return Told("Mouse(" + std::to_string(code) + ", " + std::to_string(x) +
                    ", " + std::to_string(y) + ")",
                [] { return 103; });
  }
  std::uint16_t Button(std::uint16_t id) noexcept override {
    return Told("Button(" + std::to_string(id) + ")", [] { return 104; });
  }
  std::uint16_t Command(const std::uint8_t *cmd,
                        std::uint16_t len) noexcept override {
    return Told("Command(" + Hex(cmd, len) + ")", [&] {
      // "unfit" shows a window that is not drawn as it was built.
      if (std::string(reinterpret_cast<const char *>(cmd), len) == "unfit") {
        using namespace dialog_style;
        TsNewDialog("Unfit", 10, 10, 60, 30);
        TsItemStatic(kNoId, 5, 5, 20, 8, kVisibleChild,
                     "A text far too long for its item");
        // The button starts at x 70 in a window 60 wide, so it lies wholly outside.
        TsItemButton(2, 70, 5, 20, 12, kDefaultButton, "Out");
        TsExecDialog();
      }
      return 105;
    });
  }
  std::uint16_t Broadcast(const std::uint8_t *data,
                          std::uint16_t len) noexcept override {
    // The base class handles the data before the caption is set; adding 1000 keeps its answer
    // readable, so 1 comes back as 1001.
    const std::uint16_t answer = Plugin::Broadcast(data, len);
    return Told("Broadcast(" + Hex(data, len) + ")",
                [&] { return answer + 1000; });
  }
  std::uint16_t Receive(const std::uint8_t *data, std::uint16_t len,
                        std::uint32_t sender) noexcept override {
    return Told("Receive(" + Hex(data, len) + ", " + std::to_string(sender) +
                    ")",
                [] { return 107; });
  }
  void Activate(int active) noexcept override {
    // The 0 is dropped here; Told just needs something to call.
    Told("Activate(" + std::to_string(active) + ")", [] { return 0; });
  }
  void Paint(HDC, int erase, RECT &rect) noexcept override {
    Told("Paint(" + std::to_string(erase) + ", " + std::to_string(rect.right) +
             "x" + std::to_string(rect.bottom) + ")",
         [] { return 0; });
  }
  void Resize(std::uint16_t width, std::uint16_t height) noexcept override {
    Told("Resize(" + std::to_string(width) + ", " + std::to_string(height) +
             ")",
         [] { return 0; });
  }

private:
  template <class Answer>
  std::uint16_t Told(const std::string &what, Answer answer) noexcept {
    try {
      TsCaption(what.c_str());
      return static_cast<std::uint16_t>(answer());
    } catch (...) {
      // An exception must not leave a noexcept method, and 0 differs from the fixed answers 100 to
      // 105 and 107.
      return 0;
    }
  }
};

} // namespace

// Gives null when memory runs out instead of throwing.
Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) Telling(slot);
}
