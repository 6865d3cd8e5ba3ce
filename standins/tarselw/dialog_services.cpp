// The dialog services over the in-process host: a dialog built item by
// item for a slot, then shown.
#include <cstdint>
#include <string>

#include "standins/tarselw/service_record.h"

using namespace tarselw::service;
using tarselw::ServiceCall;

namespace {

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

extern "C" {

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
      // Room for a usual window's items, made once rather than item by item.
      state->building->items.reserve(16);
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
