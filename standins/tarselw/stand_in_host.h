/// @file
/// The in-process host behind the stand-in service module libTARSELW.
///
/// One host per process, as on the platform: the C services in tarselw.h
/// act on it, and a host program or a test sets it up and watches it
/// through this interface.  It keeps slots (the stored pointer, the slot
/// number, the caption and the caller on the line), the board's settings, a
/// clock, and the dialog each slot is building.  Every service call is
/// recorded in order with its arguments and result.
///
/// Like the real host it expects one call at a time; it takes no locks.
///
/// Date values are seconds since 1970-01-01 00:00 board time, so they run to
/// 2106.  Short dates read MM/DD/YYYY, long dates "Tuesday, July 4, 1996",
/// times HH:MM:SS.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/tarselw.h"

namespace tarselw {

/// Every field of a caller's record that the services reach.
struct UserRecord {
#define TARSELW_TEXT_FIELD(get_ord, set_ord, Field) std::string Field;
  TS_USER_TEXT_FIELDS(TARSELW_TEXT_FIELD)
#undef TARSELW_TEXT_FIELD
#define TARSELW_NUMBER_FIELD(get_ord, set_ord, Field, bits)                    \
  std::uint##bits##_t Field = 0;
  TS_USER_NUMBER_FIELDS(TARSELW_NUMBER_FIELD)
#undef TARSELW_NUMBER_FIELD
#define TARSELW_READONLY_FIELD(ord, Field, bits) std::uint##bits##_t Field = 0;
  TS_USER_READONLY_NUMBERS(TARSELW_READONLY_FIELD)
#undef TARSELW_READONLY_FIELD
#define TARSELW_DATE_FIELD(ord, Field) std::uint32_t Field = 0;
  TS_USER_DATE_FIELDS(TARSELW_DATE_FIELD)
#undef TARSELW_DATE_FIELD
};

/// The board-wide settings.
struct BoardSettings {
#define TARSELW_SYS_TEXT(ord, Setting) std::string Setting;
  TS_SYS_TEXT_SETTINGS(TARSELW_SYS_TEXT)
#undef TARSELW_SYS_TEXT
#define TARSELW_SYS_NUMBER(ord, Setting, bits) std::uint##bits##_t Setting = 0;
  TS_SYS_NUMBER_SETTINGS(TARSELW_SYS_NUMBER)
#undef TARSELW_SYS_NUMBER
};

struct DialogItem {
  std::string service; // "TsItemStatic", "TsItemButton", "TsItemBorShade"
  std::uint16_t id = 0, x = 0, y = 0, w = 0, h = 0;
  std::uint32_t style = 0;
  std::string text;
};

/// A dialog as its builder made it: geometry in dialog units.
struct Dialog {
  std::string title;
  std::uint16_t x = 0, y = 0, w = 0, h = 0;
  std::vector<DialogItem> items;
};

/// One call of a service, as the module made it.
struct ServiceCall {
  std::string service;
  /// The slot's number; kNoSlot for the services without one, kUnknownSlot
  /// for a handle the host never opened (or closed).
  static constexpr int kNoSlot = -1;
  static constexpr int kUnknownSlot = -2;
  int slot = kNoSlot;
  std::vector<std::string> args; // "name=value", texts quoted
  std::string result;            // empty for services without one

  /// "TsGetUserFirst(#1, limit=20) -> \\"Ann\\"", the form traces print.
  std::string Text() const;
};

/// A text as traces print it: in double quotes, with `"` and `\` escaped
/// and every ASCII control (C0, DEL) as \\xNN, so that the line stays one
/// line.  Bytes from 0x80 up are kept: they mean what the board's code page
/// says, and the printer decodes them and makes them safe for its terminal.
std::string QuotedText(std::string_view text);

class Host {
public:
  /// The process's host.
  static Host &Instance() noexcept;

  /// Back to a fresh host: no slots, empty settings, no calls, real clock.
  void Reset();

  /// Opens a slot with the host's slot number `number`; the handle stays
  /// valid until CloseSlot or Reset.
  LPSLOT OpenSlot(std::uint16_t number);
  void CloseSlot(LPSLOT slot);
  /// The handles of all open slots, in the order they were opened.
  std::vector<LPSLOT> Slots() const;

  /// The caller on `slot`.  The slot must be open.
  UserRecord &User(LPSLOT slot);
  BoardSettings &Board() noexcept { return board_; }

  /// What the services stored for `slot` (null, empty or 0 for a slot that
  /// is not open).
  void *StoredPointer(LPSLOT slot) const noexcept;
  std::string Caption(LPSLOT slot) const;
  int LanguageLibraryFrees(LPSLOT slot) const noexcept;
  /// The last dialog TsExecDialog showed on `slot`, if any.
  const Dialog *LastDialog(LPSLOT slot) const noexcept;

  /// The clock: TsDateTimeNow answers `value` from now on, or the real time
  /// again after UseRealClock.
  void SetClock(std::uint32_t value) noexcept;
  void UseRealClock() noexcept;
  std::uint32_t Now() const noexcept;

  /// Called by TsExecDialog with the finished dialog, after it is stored.
  void OnExecDialog(std::function<void(LPSLOT, const Dialog &)> handler);
  /// Called with every call as it is recorded (a live trace).
  void OnServiceCall(std::function<void(const ServiceCall &)> handler);

  /// Recording of service calls; on by default.
  void SetRecording(bool on) noexcept { recording_ = on; }
  const std::vector<ServiceCall> &Calls() const noexcept { return calls_; }
  void ClearCalls() noexcept { calls_.clear(); }

  // ---- For the C services --------------------------------------------
  struct SlotState;
  /// The state of an open slot, or null.
  SlotState *Find(LPSLOT slot) const noexcept;
  void Record(ServiceCall call);
  /// Whether calls are recorded or traced at all.
  bool Watched() const noexcept {
    return recording_ || static_cast<bool>(call_handler_);
  }
  /// Stores the dialog `state` is building as shown and hands it on.
  void Show(LPSLOT slot, SlotState &state);

private:
  Host() = default;

  std::vector<std::unique_ptr<SlotState>> slots_; // in the order opened
  /// Every service call finds its slot, so a full board must not search
  /// them all: ordered by handle, for a binary search.
  std::vector<SlotState *> by_handle_;
  BoardSettings board_;
  bool fixed_clock_ = false;
  std::uint32_t clock_ = 0;
  bool recording_ = true;
  std::vector<ServiceCall> calls_;
  std::function<void(LPSLOT, const Dialog &)> exec_handler_;
  std::function<void(const ServiceCall &)> call_handler_;
};

/// A host date value for a day and time of day (board time).
std::uint32_t EncodeDate(int year, int month, int day, int hour = 0,
                         int minute = 0, int second = 0) noexcept;

struct CivilDate {
  int year, month, day, hour, minute, second, weekday; // weekday 0 = Sunday
};
CivilDate DecodeDate(std::uint32_t value) noexcept;

} // namespace tarselw
