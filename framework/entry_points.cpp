// The exported entry points: find the slot's object and forward, or
// answer the neutral default of entry_point_list.h.
#include "framework/entry_points.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "framework/plugin.h"
#include "platform/win16/win16.h"

namespace {

Plugin *ObjectOf(LPSLOT slot) noexcept {
  return static_cast<Plugin *>(::TsGetPointer(slot));
}

// The trampoline of an entry point: `operation` on the slot's object with
// the entry point's other arguments, or `Neutral` (the entry point's
// neutral default, plug_default::<name>) when the slot has none.  The
// result has the entry point's own type.  Operations are noexcept.
template <auto Neutral, typename Operation, typename... Args>
auto Forward(LPSLOT slot, Operation operation, Args... args) noexcept
    -> decltype(Neutral(slot, args...)) {
  if (Plugin *object = ObjectOf(slot)) {
    return std::invoke(operation, *object, args...);
  }
  return Neutral(slot, args...);
}

// Copies as much of `text` as fits in `dst[0, room)` and returns how many
// bytes it stored.  Leaves room for nothing after it.
std::size_t CopyCut(char *dst, std::size_t room, std::string_view text) {
  const std::size_t n = std::min(text.size(), room);
  std::memcpy(dst, text.data(), n);
  return n;
}

// Writes the module name, a NUL and the argument text into `title`, all cut
// to PLUG_TITLE_BUFFER_SIZE bytes, the last of them a NUL.
void StoreNameAndArgs(Plugin &object, char *title) noexcept {
  constexpr std::size_t kSize = PLUG_TITLE_BUFFER_SIZE;
  const char *name = object.DLLName();
  std::size_t at = CopyCut(title, kSize - 1, name != nullptr ? name : "");
  title[at++] = '\0';

  // The arguments go to a scratch buffer of the documented size first, so
  // that a long name cannot make them run past the host's buffer.
  char args[kSize] = {};
  object.DLLArgs(args);
  args[kSize - 1] = '\0';
  if (at < kSize) {
    at += CopyCut(title + at, kSize - 1 - at, args);
    title[at] = '\0';
  }
}

void StoreTitle(Plugin &object, char *title) noexcept {
  const char *text = object.Title();
  const std::size_t n =
      CopyCut(title, PLUG_TITLE_BUFFER_SIZE - 1, text != nullptr ? text : "");
  title[n] = '\0';
}

} // namespace

extern "C" {

int WEP(int unused) noexcept { return plug_default::WEP(unused); }

int LIBMAIN(void *instance, uint16_t dataseg, uint16_t wHeapSize,
            char *cmdline) noexcept {
  if (wHeapSize != 0) {
    win16::UnlockSegment(0xFFFF);
  }
  return plug_default::LIBMAIN(instance, dataseg, wHeapSize, cmdline);
}

uint16_t PLUGTYPE(LPSLOT slot, char *title) noexcept {
  Plugin *object = CreatePlugin(slot);
  if (object == nullptr) {
    return plug_default::PLUGTYPE(slot, title);
  }
  const uint16_t type = object->Type();
  if (title != nullptr) {
    if ((type & 0x0FFF) == 3) {
      StoreNameAndArgs(*object, title);
    } else {
      StoreTitle(*object, title);
    }
  }
  object->InitLanguage();
  ::TsSetPointer(slot, object);
  return type;
}

uint16_t PLUGPROCESS(LPSLOT slot) noexcept {
  return Forward<plug_default::PLUGPROCESS>(slot, &Plugin::Process);
}

// The host's stored pointer is left as it is: the host must not use it
// after this call, and a new PLUGTYPE replaces it.
void PLUGDESTROY(LPSLOT slot) noexcept { delete ObjectOf(slot); }

int PLUGUNIQUE(LPSLOT slot, const char *in, char *out) noexcept {
  return plug_default::PLUGUNIQUE(slot, in, out);
}

uint16_t PLUGDIALOG(LPSLOT slot, uint16_t result) noexcept {
  return Forward<plug_default::PLUGDIALOG>(slot, &Plugin::Dialog, result);
}

uint16_t PLUGBUTTON(LPSLOT slot, uint16_t id) noexcept {
  return Forward<plug_default::PLUGBUTTON>(slot, &Plugin::Button, id);
}

int PLUGDATA(LPSLOT slot, int16_t more, void *data) noexcept {
  return Forward<plug_default::PLUGDATA>(
      slot,
      [](Plugin &object, int16_t more_, void *data_) noexcept {
        return object.DravelData(data_, more_);
      },
      more, data);
}

uint16_t PLUGMOUSE(LPSLOT slot, uint8_t code, uint16_t x, uint16_t y) noexcept {
  return Forward<plug_default::PLUGMOUSE>(slot, &Plugin::Mouse, code, x, y);
}

uint32_t PLUGDLLSIZE(LPSLOT slot) noexcept {
  return Forward<plug_default::PLUGDLLSIZE>(slot, &Plugin::DLLSize);
}

int PLUGNEXTDLL(LPSLOT slot, char *name, uint16_t limit, char *dest,
                uint16_t dlim) noexcept {
  return Forward<plug_default::PLUGNEXTDLL>(slot, &Plugin::NextDLL, name, limit,
                                            dest, dlim);
}

uint16_t PLUGDLLVERIFY(LPSLOT slot, uint32_t curOS, VS_FIXEDFILEINFO *info,
                       char *company, char *intern, char *ver,
                       char *descript) noexcept {
  return Forward<plug_default::PLUGDLLVERIFY>(
      slot, &Plugin::CheckDLL, curOS, info, company, intern, ver, descript);
}

uint16_t PLUGCOMMAND(LPSLOT slot, uint8_t *cmd, uint16_t len) noexcept {
  return Forward<plug_default::PLUGCOMMAND>(slot, &Plugin::Command, cmd, len);
}

uint16_t PLUGBROADCAST(LPSLOT slot, uint8_t *data, uint16_t len) noexcept {
  return Forward<plug_default::PLUGBROADCAST>(slot, &Plugin::Broadcast, data,
                                              len);
}

void PLUGACTIVATE(LPSLOT slot, int active) noexcept {
  Forward<plug_default::PLUGACTIVATE>(slot, &Plugin::Activate, active);
}

// A host that passes no rectangle gets an empty one painted.
void PLUGPAINT(LPSLOT slot, HDC dc, int erase, RECT *rect) noexcept {
  Forward<plug_default::PLUGPAINT>(
      slot,
      [](Plugin &object, HDC dc_, int erase_, RECT *rect_) noexcept {
        RECT empty{};
        object.Paint(dc_, erase_, rect_ != nullptr ? *rect_ : empty);
      },
      dc, erase, rect);
}

void PLUGRESIZE(LPSLOT slot, uint16_t width, uint16_t height) noexcept {
  Forward<plug_default::PLUGRESIZE>(slot, &Plugin::Resize, width, height);
}

uint16_t PLUGRECEIVE(LPSLOT slot, uint8_t *data, uint16_t len,
                     uint32_t sender) noexcept {
  return Forward<plug_default::PLUGRECEIVE>(slot, &Plugin::Receive, data, len,
                                            sender);
}

} // extern "C"
