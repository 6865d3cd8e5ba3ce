// The built DLLs as Windows sees them: each entry point under its name and
// under its ordinal from the entry-point list, nothing else, and the services
// bound to the one service module the host loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/entry_point_list.h"
#include "tests/support/host_fixture.h"
#include "tests/support/loaded_module.h"

namespace {

std::vector<std::pair<std::string, WORD>> ExportList() {
  return {
#define VENTRIK_EXPORT(ordinal, name, result, parameters, neutral)             \
  {#name, ordinal},
      PLUG_ENTRY_POINT_LIST(VENTRIK_EXPORT)
#undef VENTRIK_EXPORT
  };
}

class OrdinalsTest
    : public HostTest,
      public ::testing::WithParamInterface<const ModuleVariant *> {
protected:
  void SetUp() override {
    HostTest::SetUp();
    EntryOf(*GetParam()); // loaded as the host loads it
    module_ = ::GetModuleHandleA(ModulePath(GetParam()->file).c_str());
    ASSERT_NE(module_, nullptr);
  }
  void *ByName(const std::string &name) const {
    return reinterpret_cast<void *>(::GetProcAddress(module_, name.c_str()));
  }
  void *ByOrdinal(WORD ordinal) const {
    return reinterpret_cast<void *>(
        ::GetProcAddress(module_, MAKEINTRESOURCEA(ordinal)));
  }
  HMODULE module_ = nullptr;
};

TEST_P(OrdinalsTest, EachEntryPointUnderItsNameAndItsOrdinal) {
  const auto exports = ExportList();
  ASSERT_EQ(exports.size(), 19u);
  for (const auto &[name, ordinal] : exports) {
    EXPECT_NE(ByName(name), nullptr) << name;
    EXPECT_EQ(ByOrdinal(ordinal), ByName(name)) << name << " @" << ordinal;
  }
}

TEST_P(OrdinalsTest, NothingElseIsExported) {
  EXPECT_EQ(ByOrdinal(20), nullptr);
  for (const char *name : {"CreatePlugin", "TsGetPointer", "DllMain"}) {
    EXPECT_EQ(ByName(name), nullptr) << name;
  }
}

// Resolved by ordinal, the module reaches the same service module as the
// host: its calls land in the host's record.
TEST_P(OrdinalsTest, OrdinalBoundModuleTalksToTheHostsServiceModule) {
  const auto &e = EntryOf(*GetParam());
  LPSLOT slot = host().OpenSlot(4);
  char title[PLUG_TITLE_BUFFER_SIZE];
  EXPECT_EQ(e.PLUGTYPE(slot, title), 1);
  EXPECT_NE(host().StoredPointer(slot), nullptr);
  EXPECT_THAT(Services(), ::testing::ElementsAre("TsCaption", "TsSetPointer"));
  e.PLUGDESTROY(slot);
  EXPECT_EQ(::GetModuleHandleA("TARSELW.dll"),
            ::GetModuleHandleA(
                (std::string(VENTRIK_BUILD_DIR) + "/TARSELW.dll").c_str()));
}

INSTANTIATE_TEST_SUITE_P(Variants, OrdinalsTest,
                         ::testing::Values(&kVariants[0], &kVariants[1]),
                         VariantName);

} // namespace
