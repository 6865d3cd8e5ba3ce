// The exported entry points: find the slot's object and forward.
#include "framework/entry_points.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "framework/plugin.h"
#include "platform/win16/win16.h"

namespace {

Plugin *ObjectOf(LPSLOT slot) noexcept {
  return static_cast<Plugin *>(::TsGetPointer(slot));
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

int WEP(int) noexcept { return 1; }

int LIBMAIN(void *, uint16_t, uint16_t wHeapSize, char *) noexcept {
  if (wHeapSize != 0) {
    win16::UnlockSegment(0xFFFF);
  }
  return 1;
}

uint16_t PLUGTYPE(LPSLOT slot, char *title) noexcept {
  Plugin *object = CreatePlugin(slot);
  if (object == nullptr) {
    return 0;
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
  Plugin *object = ObjectOf(slot);
  return object ? object->Process() : plugin_defaults::kProcess;
}

// The host's stored pointer is left as it is: the host must not use it
// after this call, and a new PLUGTYPE replaces it.
void PLUGDESTROY(LPSLOT slot) noexcept { delete ObjectOf(slot); }

int PLUGUNIQUE(LPSLOT, const char *, char *) noexcept { return 1; }

uint16_t PLUGDIALOG(LPSLOT slot, uint16_t result) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->Dialog(result) : plugin_defaults::kDialog;
}

uint16_t PLUGBUTTON(LPSLOT slot, uint16_t id) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->Button(id) : plugin_defaults::kButton;
}

int PLUGDATA(LPSLOT slot, int16_t more, void *data) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->DravelData(data, more) : plugin_defaults::kDravelData;
}

uint16_t PLUGMOUSE(LPSLOT slot, uint8_t code, uint16_t x, uint16_t y) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->Mouse(code, x, y) : plugin_defaults::kMouse;
}

uint32_t PLUGDLLSIZE(LPSLOT slot) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->DLLSize() : Plugin::ModuleSize("");
}

int PLUGNEXTDLL(LPSLOT slot, char *name, uint16_t limit, char *dest,
                uint16_t dlim) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->NextDLL(name, limit, dest, dlim)
                : plugin_defaults::kNextDLL;
}

uint16_t PLUGDLLVERIFY(LPSLOT slot, uint32_t curOS, VS_FIXEDFILEINFO *info,
                       char *company, char *intern, char *ver,
                       char *descript) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->CheckDLL(curOS, info, company, intern, ver, descript)
                : Plugin::CheckModule("", curOS, info, company, intern, ver,
                                      descript);
}

uint16_t PLUGCOMMAND(LPSLOT slot, uint8_t *cmd, uint16_t len) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->Command(cmd, len) : plugin_defaults::kCommand;
}

uint16_t PLUGBROADCAST(LPSLOT slot, uint8_t *data, uint16_t len) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->Broadcast(data, len) : plugin_defaults::kBroadcast;
}

void PLUGACTIVATE(LPSLOT slot, int active) noexcept {
  if (Plugin *object = ObjectOf(slot)) {
    object->Activate(active);
  }
}

// A host that passes no rectangle gets an empty one painted.
void PLUGPAINT(LPSLOT slot, HDC dc, int erase, RECT *rect) noexcept {
  if (Plugin *object = ObjectOf(slot)) {
    RECT empty{};
    object->Paint(dc, erase, rect != nullptr ? *rect : empty);
  }
}

void PLUGRESIZE(LPSLOT slot, uint16_t width, uint16_t height) noexcept {
  if (Plugin *object = ObjectOf(slot)) {
    object->Resize(width, height);
  }
}

uint16_t PLUGRECEIVE(LPSLOT slot, uint8_t *data, uint16_t len,
                     uint32_t sender) noexcept {
  Plugin *object = ObjectOf(slot);
  return object ? object->Receive(data, len, sender)
                : plugin_defaults::kReceive;
}

} // extern "C"
