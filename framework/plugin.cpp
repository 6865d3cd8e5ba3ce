// The base class's own behaviour: construction, destruction, and the module
// checks it runs on the module the plug-in names.
#include "framework/plugin.h"

Plugin::Plugin(LPSLOT slot) noexcept : SlotH(slot) {}

// Runs for every derived class too: the language library goes back to the
// host first, then ConnectList releases its copies as a member.
Plugin::~Plugin() {
  if (MultiLingual != 0) {
    ::TsFreeLangLibrary(SlotH);
  }
}

std::uint32_t Plugin::DLLSize() noexcept { return ModuleSize(DLLName()); }

std::uint16_t Plugin::CheckDLL(std::uint32_t curOS, VS_FIXEDFILEINFO *info,
                               char *company, char *intern, char *ver,
                               char *descript) noexcept {
  return CheckModule(DLLName(), curOS, info, company, intern, ver, descript);
}
