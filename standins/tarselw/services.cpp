// The C services of tarselw.h over the in-process host.
//
// Each service records itself, then acts.  A handle the host never opened
// is answered as an empty slot (empty texts, zeros, nothing stored), so a
// module's mistake shows up in the record instead of crashing the host.
// Nothing may throw out of a service: every body is guarded.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "standins/tarselw/slot_state.h"
#include "standins/tarselw/stand_in_host.h"

using tarselw::Host;
using tarselw::ServiceCall;
using SlotState = tarselw::Host::SlotState;

namespace {

Host &TheHost() noexcept { return Host::Instance(); }

// Whether anyone looks at the calls; when nobody does, describing them is
// skipped, so that a benchmark measures the module and not the tracing.
bool Watched() noexcept { return TheHost().Watched(); }

int SlotNumber(const SlotState *state) noexcept {
  return state ? state->handle.number : ServiceCall::kUnknownSlot;
}

std::string Quote(const char *text) {
  return text == nullptr ? "null" : tarselw::QuotedText(text);
}

std::string Quote(const std::string &text) { return Quote(text.c_str()); }

std::string Hex(std::uint32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", value);
  return buf;
}

std::string Arg(const char *name, std::uint64_t value) {
  return std::string(name) + "=" + std::to_string(value);
}

// Writes at most `limit` characters of `value` and a NUL into `dst`;
// returns what it wrote.
std::string CopyLimited(char *dst, std::uint16_t limit,
                        const std::string &value) {
  if (dst == nullptr) {
    return {};
  }
  const std::size_t n = std::min<std::size_t>(value.size(), limit);
  std::memcpy(dst, value.data(), n);
  dst[n] = '\0';
  return value.substr(0, n);
}

void Record(std::string service, int slot, std::vector<std::string> args = {},
            std::string result = {}) {
  TheHost().Record(ServiceCall{std::move(service), slot, std::move(args),
                               std::move(result)});
}

// Runs a service body; the host never lets an exception reach the module.
template <class Body> void Guarded(Body &&body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

template <class Field>
void GetText(const char *service, LPSLOT slot, char *dst, std::uint16_t limit,
             Field field) noexcept {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    const std::string stored =
        CopyLimited(dst, limit, state ? field(*state) : std::string());
    if (Watched()) {
      Record(service, SlotNumber(state), {Arg("limit", limit)}, Quote(stored));
    }
  });
}

template <class T, class Field>
T GetNumber(const char *service, LPSLOT slot, Field field) noexcept {
  T value = 0;
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    value = state ? field(*state) : T{0};
    if (Watched()) {
      Record(service, SlotNumber(state), {}, std::to_string(value));
    }
  });
  return value;
}

template <class Field>
void SetText(const char *service, LPSLOT slot, const char *text,
             Field field) noexcept {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    if (Watched()) {
      Record(service, SlotNumber(state), {Quote(text)});
    }
    if (state != nullptr) {
      field(*state) = text ? text : "";
    }
  });
}

template <class T, class Field>
void SetNumber(const char *service, LPSLOT slot, T value,
               Field field) noexcept {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    if (Watched()) {
      Record(service, SlotNumber(state), {Arg("value", value)});
    }
    if (state != nullptr) {
      field(*state) = value;
    }
  });
}

const char *const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char *const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

std::string ShortDate(std::uint32_t value) {
  const auto d = tarselw::DecodeDate(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
  return buf;
}

std::string LongDate(std::uint32_t value) {
  const auto d = tarselw::DecodeDate(value);
  return std::string(kWeekdays[d.weekday]) + ", " + kMonths[d.month - 1] + " " +
         std::to_string(d.day) + ", " + std::to_string(d.year);
}

std::string TimeText(std::uint32_t value) {
  const auto d = tarselw::DecodeDate(value);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
  return buf;
}

void DateText(const char *service, std::string (*format)(std::uint32_t),
              LPSLOT slot, std::uint32_t value, char *dst,
              std::uint16_t limit) noexcept {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    const std::string stored = CopyLimited(dst, limit, format(value));
    if (Watched()) {
      Record(service, SlotNumber(state),
             {Arg("value", value), Arg("limit", limit)}, Quote(stored));
    }
  });
}

void AddItem(const char *service, LPSLOT slot, std::uint16_t id,
             std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h,
             std::uint32_t style, const char *text) noexcept {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    if (Watched()) {
      Record(service, SlotNumber(state),
             {Arg("id", id), Arg("x", x), Arg("y", y), Arg("w", w), Arg("h", h),
              "style=" + Hex(style), Quote(text)});
    }
    // An item with no dialog being built has nowhere to go.
    if (state != nullptr && state->building) {
      state->building->items.push_back(tarselw::DialogItem{
          service, id, x, y, w, h, style, text ? text : ""});
    }
  });
}

} // namespace

std::string tarselw::QuotedText(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

extern "C" {

void TsSetPointer(LPSLOT slot, void *pointer) {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    if (Watched()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%p", pointer);
      Record("TsSetPointer", SlotNumber(state), {buf});
    }
    if (state != nullptr) {
      state->pointer = pointer;
    }
  });
}

void *TsGetPointer(LPSLOT slot) {
  void *pointer = nullptr;
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    pointer = state ? state->pointer : nullptr;
    // Every broadcast asks for the object: no text unless it is wanted.
    if (Watched()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%p", pointer);
      Record("TsGetPointer", SlotNumber(state), {}, buf);
    }
  });
  return pointer;
}

uint16_t TsSlot(LPSLOT slot) {
  return GetNumber<uint16_t>("TsSlot", slot,
                             [](SlotState &s) { return s.handle.number; });
}

void TsCaption(LPSLOT slot, const char *text) {
  SetText("TsCaption", slot, text,
          [](SlotState &s) -> std::string & { return s.caption; });
}

void TsFreeLangLibrary(LPSLOT slot) {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    if (Watched()) {
      Record("TsFreeLangLibrary", SlotNumber(state));
    }
    if (state != nullptr) {
      ++state->language_frees;
    }
  });
}

#define DEFINE_USER_TEXT(get_ord, set_ord, Field)                              \
  void TsGetUser##Field(LPSLOT slot, char *dst, uint16_t limit) {              \
    GetText("TsGetUser" #Field, slot, dst, limit,                              \
            [](SlotState &s) { return s.user.Field; });                        \
  }                                                                            \
  void TsSetUser##Field(LPSLOT slot, const char *text) {                       \
    SetText("TsSetUser" #Field, slot, text,                                    \
            [](SlotState &s) -> std::string & { return s.user.Field; });       \
  }
TS_USER_TEXT_FIELDS(DEFINE_USER_TEXT)
#undef DEFINE_USER_TEXT

#define DEFINE_USER_NUMBER(get_ord, set_ord, Field, bits)                      \
  uint##bits##_t TsGetUser##Field(LPSLOT slot) {                               \
    return GetNumber<uint##bits##_t>(                                          \
        "TsGetUser" #Field, slot, [](SlotState &s) { return s.user.Field; });  \
  }                                                                            \
  void TsSetUser##Field(LPSLOT slot, uint##bits##_t value) {                   \
    SetNumber(                                                                 \
        "TsSetUser" #Field, slot, value,                                       \
        [](SlotState & s) -> uint##bits##_t & { return s.user.Field; });       \
  }
TS_USER_NUMBER_FIELDS(DEFINE_USER_NUMBER)
#undef DEFINE_USER_NUMBER

#define DEFINE_USER_READONLY(ord, Field, bits)                                 \
  uint##bits##_t TsGetUser##Field(LPSLOT slot) {                               \
    return GetNumber<uint##bits##_t>(                                          \
        "TsGetUser" #Field, slot, [](SlotState &s) { return s.user.Field; });  \
  }
TS_USER_READONLY_NUMBERS(DEFINE_USER_READONLY)
#undef DEFINE_USER_READONLY

#define DEFINE_USER_DATE(ord, Field)                                           \
  uint32_t TsGetUser##Field(LPSLOT slot) {                                     \
    return GetNumber<uint32_t>("TsGetUser" #Field, slot,                       \
                               [](SlotState &s) { return s.user.Field; });     \
  }
TS_USER_DATE_FIELDS(DEFINE_USER_DATE)
#undef DEFINE_USER_DATE

// Board settings answer for any open slot.
#define DEFINE_SYS_TEXT(ord, Setting)                                          \
  void TsGetSys##Setting(LPSLOT slot, char *dst, uint16_t limit) {             \
    GetText("TsGetSys" #Setting, slot, dst, limit,                             \
            [](SlotState &) { return TheHost().Board().Setting; });            \
  }
TS_SYS_TEXT_SETTINGS(DEFINE_SYS_TEXT)
#undef DEFINE_SYS_TEXT

#define DEFINE_SYS_NUMBER(ord, Setting, bits)                                  \
  uint##bits##_t TsGetSys##Setting(LPSLOT slot) {                              \
    return GetNumber<uint##bits##_t>(                                          \
        "TsGetSys" #Setting, slot,                                             \
        [](SlotState &) { return TheHost().Board().Setting; });                \
  }
TS_SYS_NUMBER_SETTINGS(DEFINE_SYS_NUMBER)
#undef DEFINE_SYS_NUMBER

uint32_t TsDateTimeNow(void) {
  uint32_t now = 0;
  Guarded([&] {
    now = TheHost().Now();
    if (Watched()) {
      Record("TsDateTimeNow", ServiceCall::kNoSlot, {}, std::to_string(now));
    }
  });
  return now;
}

void TsDateDecode(uint32_t value, uint16_t *year, uint16_t *month,
                  uint16_t *day) {
  Guarded([&] {
    const auto d = tarselw::DecodeDate(value);
    if (Watched()) {
      Record("TsDateDecode", ServiceCall::kNoSlot, {Arg("value", value)},
             std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                 std::to_string(d.day));
    }
    if (year != nullptr) {
      *year = static_cast<uint16_t>(d.year);
    }
    if (month != nullptr) {
      *month = static_cast<uint16_t>(d.month);
    }
    if (day != nullptr) {
      *day = static_cast<uint16_t>(d.day);
    }
  });
}

void TsSysShortDate(LPSLOT slot, uint32_t value, char *dst, uint16_t limit) {
  DateText("TsSysShortDate", ShortDate, slot, value, dst, limit);
}

void TsSysLongDate(LPSLOT slot, uint32_t value, char *dst, uint16_t limit) {
  DateText("TsSysLongDate", LongDate, slot, value, dst, limit);
}

void TsSysTime(LPSLOT slot, uint32_t value, char *dst, uint16_t limit) {
  DateText("TsSysTime", TimeText, slot, value, dst, limit);
}

void TsNewDialog(LPSLOT slot, const char *title, uint16_t x, uint16_t y,
                 uint16_t w, uint16_t h) {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    if (Watched()) {
      Record(
          "TsNewDialog", SlotNumber(state),
          {Quote(title), Arg("x", x), Arg("y", y), Arg("w", w), Arg("h", h)});
    }
    if (state != nullptr) {
      state->building = tarselw::Dialog{title ? title : "", x, y, w, h, {}};
    }
  });
}

#define DEFINE_DIALOG_ITEM(ord, Service)                                       \
  void Service(LPSLOT slot, uint16_t id, uint16_t x, uint16_t y, uint16_t w,   \
               uint16_t h, uint32_t style, const char *text) {                 \
    AddItem(#Service, slot, id, x, y, w, h, style, text);                      \
  }
TS_DIALOG_ITEM_SERVICES(DEFINE_DIALOG_ITEM)
#undef DEFINE_DIALOG_ITEM

void TsExecDialog(LPSLOT slot) {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    if (Watched()) {
      Record("TsExecDialog", SlotNumber(state));
    }
    if (state != nullptr) {
      TheHost().Show(slot, *state);
    }
  });
}

} // extern "C"
