// How a stand-in service records itself and acts: the host, the trace of
// a call, the copy of a text into a module's buffer, and the guard that
// keeps every exception inside.  For the service definitions only.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "quoting/quoting.h"
#include "standins/tarselw/slot_state.h"
#include "standins/tarselw/stand_in_host.h"

namespace tarselw::service {
// Internal to each service file: nothing here is exported.
namespace {

using SlotState = Host::SlotState;

inline Host &TheHost() noexcept { return Host::Instance(); }

// Whether anyone looks at the calls; when nobody does, describing them is
// skipped, so that a benchmark measures the module and not the tracing.
inline bool Watched() noexcept { return TheHost().Watched(); }

inline int SlotNumber(const SlotState *state) noexcept {
  return state ? state->handle.number : ServiceCall::kUnknownSlot;
}

inline std::string Quote(const char *text) {
  return text == nullptr ? "null" : tarselw::QuotedText(text);
}

inline std::string Quote(const std::string &text) {
  return Quote(text.c_str());
}

using quoting::Hex;

inline std::string Arg(const char *name, std::uint64_t value) {
  return std::string(name) + "=" + std::to_string(value);
}

// What a text service writes of `value` into `dst`: at most `limit`
// characters (and a NUL); nothing for a null `dst`.
inline std::string Limited(const char *dst, std::uint16_t limit,
                           const std::string &value) {
  return dst == nullptr
             ? std::string()
             : value.substr(0, std::min<std::size_t>(value.size(), limit));
}

// Writes `text` and a NUL into `dst`, unless it is null.  The services
// record a call before they write, so a watcher of the calls knows which
// one a write past the module's buffer belongs to.
inline void Store(char *dst, const std::string &text) {
  if (dst != nullptr) {
    std::memcpy(dst, text.data(), text.size());
    dst[text.size()] = '\0';
  }
}

inline void Record(std::string service, int slot,
                   std::vector<std::string> args = {},
                   std::string result = {}) {
  TheHost().Record(ServiceCall{std::move(service), slot, std::move(args),
                               std::move(result)});
}

// Runs a service body; the host never lets an exception reach the module.
template <class Body> inline void Guarded(Body &&body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

} // namespace
} // namespace tarselw::service
