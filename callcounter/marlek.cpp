// The call counter's object: its caption, and the factory the entry points use.
#include "callcounter/marlek.h"

#include <new>

#include "callcounter/count_not_saved.h"
#include "platform/files/file_system.h"

Marlek::Marlek(LPSLOT slot) noexcept : Plugin(slot) {
  TsCaption(kPlainCaption);
  // The host may run its lines under other ids than before.
  files::CurrentFileSystem().ForgetSelf();
}

Plugin *CreatePlugin(LPSLOT slot) noexcept {
  return new (std::nothrow) Marlek(slot);
}
