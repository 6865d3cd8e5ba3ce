// The pieces of the host program's JSON documents.
#include "tools/hosting/json_output.h"

#include <cstdio>

#include "callcounter/fields/field_keywords.h"
#include "tools/hosting/host_inputs.h"

namespace hosting {
namespace {

// Whether `bytes` is well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Made unsigned first, since a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 are left out because they could only begin overlong forms, and leads above F4
    // because they would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // Catches a sequence cut off by the end of the text before the loop reads past it.
    if (i + length > bytes.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      // Each continuation byte adds six bits: C3 A9 gives 3 * 64 + 41 = 233, which is U+00E9.
      code = (code << 6) | (next & 0x3F);
    }
    const char32_t smallest = length == 2   ? 0x80
                              : length == 3 ? 0x800
                                            : 0x10000;
    // The lead byte alone does not settle these: E0 80 80 decodes to 0, below 0x800, and F4 90 80
    // 80 to 0x110000.
    if (code < smallest || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

const char *ItemKind(const std::string &service) {
  if (service == "TsItemButton") {
    return "button";
  }
  if (service == "TsItemBorShade") {
    return "border-shade";
  }
  return service == "TsItemStatic" ? "static" : "unknown";
}

} // namespace

// Bytes that are not UTF-8 become an object, the single byte E9 for instance {"hex": "e9"}, so a
// reader can tell them from a text and get them back exactly. Put in as a string, they would be
// replaced when JsonDocument writes them.
nlohmann::json JsonText(std::string_view bytes) {
  if (IsUtf8(bytes)) {
    return std::string(bytes);
  }
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (const char c : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
    hex += two;
  }
  return {{"hex", hex}};
}

nlohmann::json JsonWindow(const tarselw::Dialog &window) {
  nlohmann::json items = nlohmann::json::array();
  for (const tarselw::DialogItem &item : window.items) {
    items.push_back({{"kind", ItemKind(item.service)},
                     {"id", item.id},
                     {"x", item.x},
                     {"y", item.y},
                     {"w", item.w},
                     {"h", item.h},
                     {"style", item.style},
                     {"text", JsonText(item.text)}});
  }
  return {{"title", JsonText(window.title)},
          {"x", window.x},
          {"y", window.y},
          {"w", window.w},
          {"h", window.h},
          {"items", std::move(items)}};
}

nlohmann::json JsonServiceCall(const tarselw::ServiceCall &call) {
  // Three outcomes for a reader to tell apart: null for a call without a slot, the word "unknown",
  // or the slot's number.
  nlohmann::json slot = nullptr;
  if (call.slot == tarselw::ServiceCall::kUnknownSlot) {
    slot = "unknown";
  } else if (call.slot != tarselw::ServiceCall::kNoSlot) {
    slot = call.slot;
  }
  nlohmann::json args = nlohmann::json::array();
  for (const std::string &arg : call.args) {
    args.push_back(JsonText(arg));
  }
  nlohmann::json out = {
      {"service", call.service}, {"slot", slot}, {"args", std::move(args)}};
  // An empty result is left out, so a missing key does not say whether the service answered with
  // an empty text or with none.
  if (!call.result.empty()) {
    out["result"] = JsonText(call.result);
  }
  return out;
}

// Gives the new values only, keyed by keyword; an empty object means no difference was found. The
// comparison is of UserInput's texts, so a date that moved within the same day does not count as
// changed.
nlohmann::json JsonFieldsChanged(const tarselw::UserRecord &before,
                                 const tarselw::UserRecord &after) {
  nlohmann::json changed = nlohmann::json::object();
  for (const fields::FieldKeyword &row : fields::user::kAll) {
    if (row.kind == fields::FieldKind::FullName) {
      continue; // its parts are listed
    }
    const auto was = UserInput(before, row.keyword);
    const auto is = UserInput(after, row.keyword);
    if (was && is && *was != *is) {
      changed[std::string(row.keyword)] = JsonText(*is);
    }
  }
  return changed;
}

// The replace handler matters for strings put in without JsonText, such as a service's name:
// ill-formed bytes there become a replacement character, where the default handler would throw.
std::string JsonDocument(const nlohmann::json &document) {
  // ensure_ascii escapes everything from DEL up; the serializer escapes
  // the C0 controls itself.
  return document.dump(2, ' ', true, nlohmann::json::error_handler_t::replace) +
         "\n";
}

} // namespace hosting
