// The C services of tarselw.h over the in-process host: the slot, the
// caller's fields and the board's settings (the date and dialog services
// have files of their own).
//
// Each service records itself, then acts.  A handle the host never opened
// is answered as an empty slot (empty texts, zeros, nothing stored), so a
// module's mistake shows up in the record instead of crashing the host.
// Nothing may throw out of a service: every body is guarded.
#include <cstdio>
#include <string>

#include "standins/tarselw/service_record.h"

using namespace tarselw::service;

namespace {

// Puts a C face on the in-process host's slot state. The four templates share one path: find the
// slot by its handle, let a small lambda pick the field, and record the call while the host is
// watched. Getters fetch before they record, because the record carries the result; setters record
// first and then store. The macros near the end stamp out the functions for the caller's fields
// and the board's settings from the field lists, so adding an entry to a list adds its service
// here.
template <class Field>
void GetText(const char *service, LPSLOT slot, char *dst, std::uint16_t limit,
             Field field) noexcept {
  // An unknown slot does not leave early: it goes on as an empty text, so the call is still
  // recorded and the caller's buffer is still handled.
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    // The same string goes to the record and to the buffer, so a trace quotes the text that is
    // passed on to Store and not the whole field.
    const std::string stored =
        Limited(dst, limit, state ? field(*state) : std::string());
    if (Watched()) {
      Record(service, SlotNumber(state), {Arg("limit", limit)}, Quote(stored));
    }
    Store(dst, stored);
  });
}

template <class T, class Field>
T GetNumber(const char *service, LPSLOT slot, Field field) noexcept {
  // Declared outside the guarded body so that there is a value to return if the body ends early: 0
  // before the field is read, the field's value if only the recording fails.
  T value = 0;
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    // T{0} keeps both branches of one type; with a plain 0 a 16-bit field would be promoted to int
    // and narrowed back.
    value = state ? field(*state) : T{0};
    if (Watched()) {
      Record(service, SlotNumber(state), {}, std::to_string(value));
    }
  });
  return value;
}

// Stores `text` through `field`, which must return a reference into the slot state. A lambda that
// returned std::string by value would still compile and assign to a temporary, so the callers
// spell out the return type.
template <class Field>
void SetText(const char *service, LPSLOT slot, const char *text,
             Field field) noexcept {
  Guarded([&] {
    SlotState *state = TheHost().Find(slot);
    if (Watched()) {
      Record(service, SlotNumber(state), {Quote(text)});
    }
    if (state != nullptr) {
      // A null text becomes the empty string, because a std::string may not be assigned from a
      // null pointer. The assignment copies, so the module may reuse its buffer afterwards.
      field(*state) = text ? text : "";
    }
  });
}

// T is deduced from `value`, so the macros pass a value of the exact width. As in SetText, `field`
// has to return a reference for the assignment to reach the slot.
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

} // namespace

// Goes byte by byte and knows nothing of encodings. The three bytes a, tab and double quote come
// out, with the outer quotes, as "a\x09\"".
std::string tarselw::QuotedText(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, byte 0xE9 would compare as -23, fall below 0x20 and be escaped as if
    // it were a control.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      // The escape takes four characters and the closing zero; c is at most 0x7F here, so two hex
      // digits are enough.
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

// Keeps the address alone: the host neither reads through it nor frees it, so the object stays the
// module's to manage, also when the slot is closed.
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

// Answers null both for a slot with nothing stored and for one that is not open. GetNumber cannot
// serve here, since std::to_string takes no pointer.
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

// An answer of 0 is ambiguous: it stands for a handle that is not open, but also for a slot opened
// with number 0.
uint16_t TsSlot(LPSLOT slot) {
  return GetNumber<uint16_t>("TsSlot", slot,
                             [](SlotState &s) { return s.handle.number; });
}

void TsCaption(LPSLOT slot, const char *text) {
  SetText("TsCaption", slot, text,
          [](SlotState &s) -> std::string & { return s.caption; });
}

// Unloads nothing and just counts, so that a test can tell one release from two through
// Host::LanguageLibraryFrees.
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

// For the field First this makes TsGetUserFirst and TsSetUserFirst. The recorded name is built
// from the same token as the function name, so the two cannot drift apart; the ordinals are not
// used here.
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

} // extern "C"
