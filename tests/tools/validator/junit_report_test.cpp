// The validator's JUnit report: what CI systems read from
// "ventrik-host validate --junit FILE".
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "tools/validator/junit_report.h"

namespace {

namespace fs = std::filesystem;
using namespace validator;

// Fills the body a Check asks for. The results below are put together by hand and go straight to
// WriteJUnitReport, so no check has to run.
void NoBody(CheckRun & /*run*/) {}

// The checks live at namespace scope because each CheckResult keeps a pointer to its check, which
// must outlive it. The first field is the name the testcase elements are looked up by.
const Check kLoad{"load", 1, "loads", std::chrono::seconds(1), NoBody};
const Check kObjects{"objects", 1, "objects", std::chrono::seconds(1), NoBody};
const Check kFuzz{"fuzz", 2, "fuzz", std::chrono::seconds(1), NoBody};
const Check kThorough{"thorough", 3, "thorough", std::chrono::seconds(1),
                      NoBody};

class JUnitReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so it needs a writable string of its own; `pattern`
    // then holds the real name that dir_ takes over.
    std::string pattern =
        (fs::temp_directory_path() / "junit-report-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string &name) const {
    return (fs::path(dir_) / name).string();
  }

  std::string dir_;
};

TEST_F(JUnitReportTest, EachOutcomeIsTheElementCiSystemsRead) {
  // No outcome is set: a report left at its defaults has to come out as a pass.
  CheckResult passed{&kLoad, {}, std::chrono::milliseconds(5)};
  CheckResult failed{&kObjects, {}, std::chrono::milliseconds(7)};
  failed.report.outcome = Outcome::kFailed;
  // A module's answer, quoted in a finding: markup, a control character
  // and a byte that is no UTF-8 must not break the document.
  failed.report.findings = {"title was \"<b>&\x01\xff\"", "second finding"};
  failed.report.notes = {"a note"};
  // How the process ended and the step it was in are separate fields here; the report joins them
  // into one line, checked below.
  CheckResult crashed{&kFuzz, {}, std::chrono::milliseconds(1)};
  crashed.report.outcome = Outcome::kCrashed;
  crashed.report.ending = "killed by signal 11";
  crashed.report.last_step = "PLUGCOMMAND";
  CheckResult skipped{&kThorough, {}, {}};
  skipped.report.outcome = Outcome::kSkipped;
  skipped.report.findings = {"does not apply"};

  const std::string path = Path("report.xml");
  // The 42 is the run's seed, which must come back as the "seed" property of the suite.
  ASSERT_TRUE(WriteJUnitReport(path, "/m/plugin.so", 42,
                               {passed, failed, crashed, skipped}));

  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(path.c_str()));
  const pugi::xml_node suite = document.child("testsuites").child("testsuite");
  EXPECT_STREQ(suite.attribute("name").value(), "validate /m/plugin.so");
  // All four results count as tests, but each of the other totals takes just one: a crash is an
  // error and not a failure, and a skip is neither.
  EXPECT_EQ(suite.attribute("tests").as_int(), 4);
  EXPECT_EQ(suite.attribute("failures").as_int(), 1);
  EXPECT_EQ(suite.attribute("errors").as_int(), 1);
  EXPECT_EQ(suite.attribute("skipped").as_int(), 1);
  EXPECT_STREQ(suite.child("properties")
                   .find_child_by_attribute("property", "name", "seed")
                   .attribute("value")
                   .value(),
               "42");

  const pugi::xml_node load =
      suite.find_child_by_attribute("testcase", "name", "load");
  EXPECT_FALSE(load.first_child()) << "a pass has nothing inside";
  // JUnit times are in seconds, so the 5 ms given above read 0.005.
  EXPECT_STREQ(load.attribute("time").value(), "0.005");

  const pugi::xml_node failure =
      suite.find_child_by_attribute("testcase", "name", "objects")
          .child("failure");
  // The message is the outcome and the first finding only. \x01 and \xff each turn into one '?',
  // while the markup survives because it is escaped on writing and unescaped by the parser.
  EXPECT_STREQ(failure.attribute("message").value(),
               "failed: title was \"<b>&??\"");
  // The element's text holds every finding, each ended by a newline; the note is kept apart in
  // system-out.
  EXPECT_STREQ(failure.text().get(), "title was \"<b>&??\"\nsecond finding\n");
  EXPECT_STREQ(suite.find_child_by_attribute("testcase", "name", "objects")
                   .child("system-out")
                   .text()
                   .get(),
               "a note\n");

  EXPECT_STREQ(suite.find_child_by_attribute("testcase", "name", "fuzz")
                   .child("error")
                   .text()
                   .get(),
               "killed by signal 11, during: PLUGCOMMAND\n");
  EXPECT_STREQ(suite.find_child_by_attribute("testcase", "name", "thorough")
                   .child("skipped")
                   .attribute("message")
                   .value(),
               "skipped: does not apply");
}

TEST_F(JUnitReportTest, AFileThatCannotBeWrittenIsSaid) {
  // The missing parent directories are not created for the caller: the call answers false.
  EXPECT_FALSE(WriteJUnitReport(Path("no/such/dir/report.xml"), "m.so", 1, {}));
}

// The program as CI runs it: the report beside the usual output.
int RunValidate(const std::string &arguments) {
  // The quotes keep a build path with spaces in one piece. `arguments` goes to the shell as it is,
  // so callers quote their own paths.
  const std::string command = "'" + std::string(VENTRIK_BUILD_DIR) +
                              "/ventrik-host' validate " + arguments +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // -1 stands for a shell that did not exit normally, which no expected exit status can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(JUnitReportTest, ValidateWritesTheReportOfItsRun) {
  const std::string path = Path("validate.xml");
  // An ASSERT, since the rest reads the file this run has to write.
  ASSERT_EQ(RunValidate("--level 1 --seed 7 --junit '" + path + "' '" +
                        std::string(VENTRIK_BUILD_DIR) + "/Ventrik.so'"),
            0);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(path.c_str()));
  const pugi::xml_node suite = document.child("testsuites").child("testsuite");
  // Only more than zero is asked for, so adding a check to level 1 does not break this test.
  EXPECT_GT(suite.attribute("tests").as_int(), 0);
  EXPECT_EQ(suite.attribute("failures").as_int(), 0);
  EXPECT_EQ(suite.attribute("errors").as_int(), 0);
  EXPECT_TRUE(suite.find_child_by_attribute("testcase", "name", "load"));

  // A report it cannot write is an unusable file.
  EXPECT_EQ(RunValidate("--level 1 --junit '" + Path("no/dir/x.xml") + "' '" +
                        std::string(VENTRIK_BUILD_DIR) + "/Ventrik.so'"),
            3);
}

} // namespace
