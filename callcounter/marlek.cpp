// The call counter's object: its caption, and the factory the entry points use.
#include "callcounter/marlek.h"

#include <new>

#include "callcounter/count_not_saved.h"

Marlek::Marlek(LPSLOT slot) noexcept : Plugin(slot) {
  TsCaption(kPlainCaption);
}

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) Marlek(slot);
}
