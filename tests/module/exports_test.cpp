// What the built modules export and what they need, read from the files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "framework/entry_point_list.h"
#include "tests/support/loaded_module.h"

namespace {

// Examines the built modules with nm and readelf instead of calling into them. RunCommand returns
// a command's standard output, and ExportList takes the expected names from the shared entry point
// list, so a new entry there changes the expectation too. The exit status is dropped: a command
// that prints nothing gives empty text, which fails the comparisons.
std::string RunCommand(const std::string &command) {
  std::string out;
  FILE *pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) {
    out.append(buf, n);
  }
  ::pclose(pipe);
  return out;
}

std::set<std::string> ExportList() {
  return {
#define VENTRIK_NAME(ordinal, name, result, parameters, neutral) #name,
      PLUG_ENTRY_POINT_LIST(VENTRIK_NAME)
#undef VENTRIK_NAME
  };
}

class ModuleFileTest : public ::testing::TestWithParam<const ModuleVariant *> {
};

TEST_P(ModuleFileTest, ExportsExactlyTheEntryPoints) {
  const std::set<std::string> expected = ExportList();
  // A set merges equal names, so a duplicate in the list would lower this count.
  ASSERT_EQ(expected.size(), 19u);
  std::istringstream nm(
      RunCommand("nm -D --defined-only " + ModulePath(GetParam()->file)));
  std::set<std::string> exported;
  std::string address, kind, name;
  // With --defined-only each symbol line has an address, so reading three words at a time stays in
  // step.
  while (nm >> address >> kind >> name) {
    exported.insert(name);
  }
  EXPECT_EQ(exported, expected);
}

TEST_P(ModuleFileTest, NeedsTheHostServiceModule) {
  const std::string dynamic =
      RunCommand("readelf -d " + ModulePath(GetParam()->file));
  EXPECT_THAT(dynamic, testing::HasSubstr("Shared library: [libTARSELW.so]"));
}

INSTANTIATE_TEST_SUITE_P(Variants, ModuleFileTest,
                         ::testing::Values(&kVariants[0], &kVariants[1]),
                         VariantName);

} // namespace
