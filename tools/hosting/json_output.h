// What a host program did, for programs to read: the pieces of one JSON
// document per run (ventrik-host call, session and probe with --json).
//
// Texts are the module's and the host's 8-bit bytes.  A text that is
// well-formed UTF-8 is a JSON string of the same characters; any other is
// an object {"hex": "..."} holding its exact bytes, two lower-case hex
// digits each, so that no byte is lost or guessed at.  The document is
// written with every character outside printable ASCII escaped
// (\u00XX, \uXXXX), so that it never carries a raw control byte.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "standins/tarselw/stand_in_host.h"

namespace hosting {

// A text as the document carries it, by the rule above.
nlohmann::json JsonText(std::string_view bytes);

// {"title", "x", "y", "w", "h", "items": [{"kind": "static" | "button" |
// "border-shade", "id", "x", "y", "w", "h", "style", "text"}]}, geometry in
// dialog units.
nlohmann::json JsonWindow(const tarselw::Dialog &window);

// {"service", "slot" (null for none, "unknown" for a handle the host never
// opened), "args": ["name=value", ...], "result"}, the arguments as the
// trace prints them.
nlohmann::json JsonServiceCall(const tarselw::ServiceCall &call);

// The caller's fields that differ between `before` and `after`, by their
// keywords, as --user reads them: {"USERTOTALCALL": "42"}.
nlohmann::json JsonFieldsChanged(const tarselw::UserRecord &before,
                                 const tarselw::UserRecord &after);

// The document as it is written: printable ASCII only, a line feed last.
std::string JsonDocument(const nlohmann::json &document);

} // namespace hosting
