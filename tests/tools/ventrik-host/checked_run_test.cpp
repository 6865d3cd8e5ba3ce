// "call" and "session" on the module's instrumented copy (--checked), and
// callers whose every text field is full (--fill-fields): a buffer too
// small for what the host may write, on a path only a button reaches,
// fails the run naming the script line, where the module itself passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Built(const std::string &file) {
  return std::string(VENTRIK_BUILD_DIR) + "/" + file;
}

class CheckedRunTest : public ::testing::Test {
protected:
  std::string Board() const {
    return " --dir " + ShellWord(scratch_.Path().string());
  }
  ScratchDirectory scratch_;
};

TEST_F(CheckedRunTest, TheCopyFailsAtTheLineOfTheOverrun) {
  const std::string session =
      "session -m " +
      ShellWord(Built("broken-field-in-button" VENTRIK_MODULE_SUFFIX)) +
      Board();
  const std::string deposit = " -e 'call 1 --fill-fields' -e 'button 1 100'";
#if !defined(__SANITIZE_ADDRESS__)
  // A host program under AddressSanitizer sees the write itself.
  const HostRun plain = Host(session + deposit);
  EXPECT_EQ(plain.status, 0) << plain.output;
#endif

  const HostRun checked = Host(session + " --checked" + deposit);
  EXPECT_EQ(checked.status, 1) << checked.output;
  EXPECT_THAT(checked.output, HasSubstr("broken-field-in-button.checked"));
  EXPECT_THAT(checked.output,
              HasSubstr("ventrik-host session: --event 2: the instrumented "
                        "copy "));
  EXPECT_THAT(checked.output, HasSubstr(" found AddressSanitizer: "
                                        "stack-buffer-overflow, WRITE of "
                                        "size 20"));

  // Names that fit the module's buffer: the copy finds nothing.
  const HostRun short_names =
      Host(session + " --checked -e 'call 1 --first Ann' -e 'button 1 100'");
  EXPECT_EQ(short_names.status, 0) << short_names.output;
}

TEST_F(CheckedRunTest, ACopyMissingOrOfAnotherBuildIsRefused) {
  const HostRun none =
      Host("call --checked --no-wait -m " +
           ShellWord(Built("telling" VENTRIK_MODULE_SUFFIX)) + Board());
  EXPECT_EQ(none.status, 3) << none.output;
  EXPECT_THAT(none.output, HasSubstr("--checked: no instrumented copy "));

  // The other variant's copy beside a module: its definitions differ.
  namespace fs = std::filesystem;
  const fs::path modules = scratch_.Path() / "modules";
  fs::create_directory(modules);
  fs::copy_file(Built("Ventrik-handle" VENTRIK_MODULE_SUFFIX),
                modules / "X" VENTRIK_MODULE_SUFFIX);
  fs::copy_file(Built("Ventrik.checked" VENTRIK_MODULE_SUFFIX),
                modules / "X.checked" VENTRIK_MODULE_SUFFIX);
  const HostRun other =
      Host("call --checked --no-wait -m " +
           ShellWord((modules / "X" VENTRIK_MODULE_SUFFIX).string()) +
           Board());
  EXPECT_EQ(other.status, 3) << other.output;
  EXPECT_THAT(other.output,
              HasSubstr("was not built from the module's sources and "
                        "definitions"));
}

TEST_F(CheckedRunTest, FilledFieldsAreFullAndTheNamesGivenWin) {
  const HostRun run =
      Host("call --no-wait --fill-fields --first Ann -m " +
           ShellWord(Built("Ventrik" VENTRIK_MODULE_SUFFIX)) + Board());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string twenty(20, 'W');
  // The call counter records the full name: the first given, the rest full.
  EXPECT_THAT(run.output, HasSubstr("\"Ann " + twenty + " " + twenty + "\""));

  const HostRun session =
      Host("session -m " + ShellWord(Built("Ventrik" VENTRIK_MODULE_SUFFIX)) +
           Board() + " -e 'call 1 --fill-fields' -e 'expect 1 user HANDLE=" +
           twenty + "' -e 'expect 1 user STATE=WWW'");
  EXPECT_EQ(session.status, 0) << session.output;
  EXPECT_THAT(session.output, Not(HasSubstr("FAILED")));
}

} // namespace
