// "ventrik-host validate" run as a user runs it, on the Ventrik modules
// and on modules broken on purpose, each of which one check must catch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::set<std::string> kOutcomes = {"passed", "failed", "skipped",
                                         "crashed", "timed out"};

struct ValidatorRun {
  int status = -1;
  std::string output;
  std::map<std::string, std::string> outcomes; // check name -> outcome
};

std::string BuildPath(const std::string &file) {
  return std::string(VENTRIK_BUILD_DIR) + "/" + file;
}

// "ventrik-host validate" with `arguments` as they are.
ValidatorRun RunValidate(const std::string &arguments) {
  const std::string command =
      "'" + BuildPath("ventrik-host") + "' validate " + arguments;
  ValidatorRun run;
  FILE *pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return run;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.output.append(buffer, n);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

  // Result lines start with the outcome in the first eleven columns, then
  // the check's name.
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 12 || line[0] == ' ') {
      continue;
    }
    std::string outcome = line.substr(0, 11);
    outcome.erase(outcome.find_last_not_of(' ') + 1);
    if (!kOutcomes.contains(outcome)) {
      continue; // the heading or the summary
    }
    std::istringstream rest(line.substr(11));
    std::string name;
    rest >> name;
    run.outcomes[name] = outcome;
  }
  return run;
}

ValidatorRun Validate(const std::string &module, const std::string &arguments) {
  return RunValidate("'" + BuildPath(module) + "' " + arguments);
}

class VariantTest : public ::testing::TestWithParam<const char *> {};

TEST_P(VariantTest, PassesEveryCheckAtTheThoroughLevel) {
  const ValidatorRun run = Validate(GetParam(), "--level 3");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.outcomes.size(), 14u) << run.output;
  for (const auto &[name, outcome] : run.outcomes) {
    EXPECT_EQ(outcome, "passed") << name << "\n" << run.output;
  }
  EXPECT_THAT(run.output,
              HasSubstr("14 checks: 14 passed, 0 failed, 0 skipped, 0 crashed, "
                        "0 timed out"));
}

INSTANTIATE_TEST_SUITE_P(Ventrik, VariantTest,
                         ::testing::Values("Ventrik.so", "Ventrik-handle.so"),
                         [](const auto &info) {
                           std::string name = info.param; // the file's stem
                           name.erase(name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A broken module, the checks meant to catch it and what they must say;
// every other check that runs must pass, so the fault stays contained.
struct Broken {
  const char *module;
  const char *arguments;
  std::map<std::string, std::string> caught; // check -> outcome
  std::vector<std::string> says;
};

void PrintTo(const Broken &broken, std::ostream *os) { *os << broken.module; }

class BrokenModuleTest : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenModuleTest, IsCaughtByTheCheckMeantForIt) {
  const Broken &broken = GetParam();
  const ValidatorRun run = Validate(broken.module, broken.arguments);
  EXPECT_EQ(run.status, 1) << run.output;
  for (const std::string &text : broken.says) {
    EXPECT_THAT(run.output, HasSubstr(text));
  }
  ASSERT_FALSE(run.outcomes.empty()) << run.output;
  for (const auto &[name, outcome] : run.outcomes) {
    const auto caught = broken.caught.find(name);
    const std::string expected =
        caught != broken.caught.end() ? caught->second : "passed";
    EXPECT_EQ(outcome, expected) << name << "\n" << run.output;
  }
}

const Broken kBroken[] = {
    // Every check that runs PLUGPROCESS meets the crash; the fuzz check's
    // inputs hold some with this seed.
    {"broken-crash-in-process.so",
     "--seed 1",
     {{"process", "crashed"},
      {"field-limits", "crashed"},
      {"dialogs", "crashed"},
      {"fuzz", "crashed"}},
     {"during: PLUGPROCESS, first run",
      "AddressSanitizer: SEGV, during: PLUGPROCESS\n"}},
    {"broken-leak-per-object.so",
     "--level 3",
     {{"lifecycle", "failed"}, {"lifecycle-users", "failed"}},
     {"bytes per object"}},
    // A short limit, so only the two checks that meet the hang run: a
    // check that should pass would fail it on a slow machine.
    {"broken-hang-in-receive.so",
     "--timeout 2 --check boundaries --check fuzz",
     {{"boundaries", "timed out"}, {"fuzz", "timed out"}},
     {"no answer within 2.0 s; killed, during: PLUGRECEIVE"}},
    {"broken-registers-twice.so",
     "",
     {{"register-once", "failed"}},
     {"PLUGTYPE on slot 1 called TsSetPointer 2 times, not once"}},
    {"broken-overread-command.so",
     "",
     {{"boundaries", "crashed"},
      {"field-limits", "crashed"},
      {"dialogs", "crashed"},
      {"fuzz", "crashed"}},
     {"during: PLUGCOMMAND"}},
    {"broken-too-few-exports.so",
     "",
     {{"load", "failed"},
      {"load-time", "skipped"},
      {"register-once", "skipped"},
      {"no-object", "skipped"},
      {"version-query", "skipped"},
      {"version-resource", "skipped"},
      {"lifecycle", "skipped"},
      {"boundaries", "skipped"},
      {"process", "skipped"},
      {"field-limits", "skipped"},
      {"dialogs", "skipped"},
      {"fuzz", "skipped"}},
     {"missing entry points: PLUGPROCESS, PLUGDESTROY",
      "the module does not load: this check and those below it are skipped"}},
    // Every check that makes an object meets the long title where it is
    // written, not later on the validator's own stack.  Its answers for a
    // slot with no object are not the framework's, which is no fault.
    {"broken-long-title.so",
     "",
     {{"register-once", "failed"},
      {"load-time", "crashed"},
      {"version-query", "crashed"},
      {"version-resource", "crashed"},
      {"lifecycle", "crashed"},
      {"boundaries", "crashed"},
      {"process", "crashed"},
      {"field-limits", "crashed"},
      {"dialogs", "crashed"},
      {"fuzz", "crashed"}},
     {"PLUGTYPE on slot 1 wrote past the 256 bytes of the title buffer",
      ", during: PLUGTYPE\n",
      // Its other answers are its own business.
      "answers differ from the framework's defaults: PLUGUNIQUE 0 "
      "(framework: 1), PLUGDIALOG 0 (framework: 2)"}},
    {"broken-forks-in-process.so",
     "--seed 1",
     {{"process", "failed"},
      {"field-limits", "failed"},
      {"dialogs", "failed"},
      {"fuzz", "failed"}},
     {"left 2 processes running, now killed: "}},
    // A getter asked for more than the buffer holds: the instrumented
    // copy beside the module shows the write past it.
    // The fuzz check meets it too, in a PLUGPROCESS whose caller has a
    // long first name (this seed's first is input 261).
    {"broken-field-limit.so",
     "--seed 1",
     {{"field-limits", "failed"}, {"fuzz", "failed"}},
     {"TsGetUserFirst(limit 60) overran the module's buffer during "
      "PLUGPROCESS (AddressSanitizer: stack-buffer-overflow, WRITE of size",
      "TsGetUserFirst(limit 60) overran the module's buffer during input 261: "
      "PLUGPROCESS with fields of random texts"}},
    // Dialogs: one begun and never shown, an item far outside its dialog,
    // an item with no dialog begun.
    {"broken-not-shown.so",
     "",
     {{"dialogs", "failed"}},
     {"PLUGPROCESS began the dialog \"Greeting\" (TsNewDialog) and returned "
      "without showing it (TsExecDialog)"}},
    {"broken-item-outside.so",
     "",
     {{"dialogs", "failed"}},
     {"PLUGPROCESS added TsItemStatic \"Far away\" at (300, 5) size 100x8, "
      "which reaches outside its dialog \"Greeting\" of 120x40"}},
    {"broken-item-without-dialog.so",
     "",
     {{"dialogs", "failed"}},
     {"PLUGPROCESS added TsItemStatic \"Nowhere\" at (5, 5) size 100x8 with "
      "no dialog begun"}},
    // The same faults on a button's path only, named by the path: a
    // getter in Button, an item outside the window a button shows, a
    // window a button begins and never shows.
    {"broken-field-in-button.so",
     "--seed 1",
     {{"field-limits", "failed"}},
     {"TsGetUserFirst(limit 20) overran the module's buffer during "
      "PLUGPROCESS \u2192 button 100 \"Deposit 10 min\" \u2192 PLUGBUTTON "
      "(AddressSanitizer: stack-buffer-overflow, WRITE of size"}},
    {"broken-item-outside-receipt.so",
     "--seed 1",
     {{"dialogs", "failed"}},
     {"pressed 5 paths of the windows shown",
      "PLUGPROCESS \u2192 button 100 \"Deposit 10 min\" \u2192 PLUGBUTTON "
      "added TsItemStatic \"10 min deposited\" at (5, 60) size 110x8, which "
      "reaches outside its dialog \"Receipt\" of 120x40"}},
    {"broken-receipt-not-shown.so",
     "--seed 1",
     {{"dialogs", "failed"}},
     {"PLUGPROCESS \u2192 button 100 \"Deposit 10 min\" \u2192 PLUGBUTTON "
      "began the dialog \"Receipt\" (TsNewDialog) and returned without "
      "showing it (TsExecDialog)"}},
    // The module file: no version resource, a description the host does
    // not take, a size that is not the file's.
    {"broken-no-resource.so",
     "",
     {{"version-resource", "failed"}},
     {"the module has no version resource: the host's version check finds "
      "no FileDescription \"Scripting DLL\" in it"}},
    {"broken-wrong-description.so",
     "",
     {{"version-resource", "failed"}},
     {"the version resource's FileDescription is \"Who is online\", not "
      "\"Scripting DLL\""}},
    {"broken-wrong-size.so",
     "",
     {{"version-resource", "failed"}},
     {"PLUGDLLSIZE answers 4096 bytes, but " VENTRIK_BUILD_DIR
      "/broken-wrong-size.so holds "}},
    {"broken-litters-outside.so",
     "",
     {{"process", "failed"}},
     {"left files in TMPDIR (", "left files in the validator's work "
                                "directory: litter-"}},
};

INSTANTIATE_TEST_SUITE_P(Modules, BrokenModuleTest,
                         ::testing::ValuesIn(kBroken), [](const auto &info) {
                           std::string name = info.param.module;
                           name = name.substr(7, name.find('.') - 7);
                           for (char &c : name) {
                             c = c == '-' ? '_' : c;
                           }
                           return name;
                         });

// Every window offers four buttons that each show another: the paths
// stop at their bound for each request that shows a window (PLUGPROCESS
// and PLUGBUTTON; field-limits makes PLUGPROCESS twice), and the module
// passes.
TEST(ValidatorTest, PressesStopAtTheirBounds) {
  const ValidatorRun run = Validate(
      "endless-windows.so", "--check dialogs --check field-limits --seed 1");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("pressed 24 paths of the windows shown "
                                    "(at most 3 presses deep, 12 paths a "
                                    "request)"));
  EXPECT_THAT(run.output, HasSubstr("pressed 36 paths"));
}

TEST(ValidatorTest, TheSameSeedGivesTheSameInputs) {
  const ValidatorRun first =
      Validate("Ventrik.so", "--check fuzz --seed 12345");
  const ValidatorRun second =
      Validate("Ventrik.so", "--check fuzz --seed 12345");
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_THAT(first.output, HasSubstr("replay with: ventrik-host validate " +
                                      BuildPath("Ventrik.so") +
                                      " --check fuzz --seed 12345"));
  EXPECT_EQ(first.output, second.output);
  const ValidatorRun other =
      Validate("Ventrik.so", "--check fuzz --seed 54321");
  EXPECT_NE(first.output.substr(first.output.find('\n')),
            other.output.substr(other.output.find('\n')));
}

TEST(ValidatorTest, LevelsRunTheQuickChecksFirst) {
  const ValidatorRun quick = Validate("Ventrik.so", "--level 1");
  EXPECT_EQ(quick.status, 0) << quick.output;
  EXPECT_EQ(quick.outcomes.size(), 6u) << quick.output;
  EXPECT_EQ(quick.outcomes.count("fuzz"), 0u);
  const ValidatorRun usual = Validate("Ventrik.so", "");
  EXPECT_EQ(usual.outcomes.size(), 12u) << usual.output;
  EXPECT_LT(usual.output.find("version-query"), usual.output.find("fuzz"));
}

TEST(ValidatorTest, TheModuleMayFollowTheOptions) {
  const ValidatorRun run = RunValidate("--check process --check=load '" +
                                       BuildPath("Ventrik.so") + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.outcomes.size(), 2u) << run.output;
  EXPECT_EQ(run.outcomes.at("process"), "passed") << run.output;
}

// Without a copy the check runs on the module and says what it cannot
// see; --checked names a copy that is not beside the module.
TEST(ValidatorTest, FieldLimitsRunTheCopyItIsGiven) {
  const ValidatorRun plain =
      Validate("broken-no-resource.so", "--check field-limits");
  EXPECT_EQ(plain.status, 0) << plain.output;
  EXPECT_THAT(plain.output,
              HasSubstr("no instrumented copy (NAME.checked.so beside the "
                        "module, or --checked FILE): a write past a buffer "
                        "that does not crash the module goes unseen"));
  const ValidatorRun named =
      Validate("broken-no-resource.so",
               "--check field-limits --checked '" +
                   BuildPath("broken-field-limit.checked.so") + "'");
  EXPECT_EQ(named.status, 1) << named.output;
  EXPECT_THAT(named.output, HasSubstr("TsGetUserFirst(limit 60) overran"));
  EXPECT_EQ(Validate("Ventrik.so", "--checked nonesuch.so 2>/dev/null").status,
            3);
}

// A copy of another build (here the other variant's, whose definitions
// differ) would judge another module: it is named and not used.
TEST(ValidatorTest, ACopyOfAnotherBuildIsNotUsed) {
  const ValidatorRun run =
      Validate("Ventrik-handle.so", "--check field-limits --checked '" +
                                        BuildPath("Ventrik.checked.so") + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output,
              HasSubstr("the checks run on the module alone: the "
                        "instrumented copy " +
                        BuildPath("Ventrik.checked.so") +
                        " was not built from the module's sources and "
                        "definitions"));
  EXPECT_THAT(run.output, HasSubstr("no instrumented copy"));
  const ValidatorRun own =
      Validate("Ventrik-handle.so", "--check field-limits");
  EXPECT_THAT(own.output, Not(HasSubstr("the checks run on the module alone")))
      << own.output;
  EXPECT_THAT(own.output, HasSubstr("ran the instrumented copy"));
}

TEST(ValidatorTest, BadUsageExitsWithTwo) {
  for (const char *arguments :
       {"--check nonesuch", "--level 0", "--level 4", "--timeout 0",
        "--timeout 3601", "--timeout nan", "--seed abc", "--seed -5",
        "--seed 18446744073709551616", "--nonesuch"}) {
    const ValidatorRun run =
        Validate("Ventrik.so", std::string(arguments) + " 2>/dev/null");
    EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
  }
  EXPECT_EQ(Validate("Ventrik.so", "--help").status, 0);
}

} // namespace
