// The checks by name, with the level that runs them and their time limit.
#include <string>

#include "framework/entry_points.h"
#include "tools/validator/checks.h"
#include "tools/validator/limits.h"

namespace validator {
namespace {

// 2000 as "2,000".
std::string Grouped(int n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before digit i when the digits from i to the end make whole groups of three.
    // For 2000 that holds at i = 1, where 4 - 1 = 3, giving "2,000"; for 200000 it holds at i = 0
    // as well, and the test for i != 0 keeps a comma from leading the text.
    if (i != 0 && (digits.size() - i) % 3 == 0) {
      text += ',';
    }
    text += digits[i];
  }
  return text;
}

// The lifecycle checks' descriptions say it in words.
static_assert(kLifecycleCycles == 1000);

} // namespace

const std::vector<Check> &AllChecks() {
  static const std::vector<Check> checks = {
      {"load", kQuickLevel,
       "loads with RTLD_NOW | RTLD_LOCAL, every entry point resolves, "
       "LIBMAIN and WEP answer",
       kQuickCheckTime, CheckLoads},
      {"load-time", kQuickLevel,
       "loading and one PLUGTYPE/PLUGDESTROY, timed: the times are "
       "reported, not judged",
       kQuickCheckTime, CheckLoadTime},
      {"register-once", kQuickLevel,
       "PLUGTYPE registers exactly one object and leaves a NUL-terminated "
       "title within its " +
           std::to_string(PLUG_TITLE_BUFFER_SIZE) + " bytes",
       kQuickCheckTime, CheckRegistersOnce},
      {"no-object", kQuickLevel,
       "every entry point answers a slot with no object without crashing "
       "or calling anything else; answers unlike the framework's are noted",
       kQuickCheckTime, CheckNoObject},
      {"version-query", kQuickLevel,
       "PLUGDLLVERIFY with a sample of every curOS, null and given info, "
       "stays within its buffers",
       kQuickCheckTime, CheckVersionQuery},
      {"version-resource", kQuickLevel,
       "the module's version resource as the host reads it, with "
       "FileDescription \"Scripting DLL\"; PLUGDLLSIZE the file's size",
       kQuickCheckTime, CheckVersionResource},
      {"lifecycle", kUsualLevel,
       "creates and destroys an object a thousand times without the heap "
       "growing",
       kUsualCheckTime, CheckLifecycle},
      {"boundaries", kUsualLevel,
       "every forwarding entry point with boundary arguments: 0, the "
       "largest values, null and empty buffers",
       kUsualCheckTime, CheckBoundaries},
      {"process", kUsualLevel,
       "PLUGPROCESS twice in a scratch directory leaves it as a host "
       "expects and adds nothing beside it, above it or in TMPDIR",
       kUsualCheckTime, CheckProcess},
      {"field-limits", kUsualLevel,
       "every caller's field and board setting as long as the getter's "
       "limit lets the host write, through PLUGPROCESS, the other "
       "requests and every button their windows offer; on the "
       "instrumented copy when there is one",
       kUsualCheckTime, CheckFieldLimits, true},
      {"dialogs", kUsualLevel,
       "every dialog begun is shown before the request returns, every item "
       "goes into a dialog begun and lies within it, also after every "
       "button the windows offer",
       kUsualCheckTime, CheckDialogs},
      {"fuzz", kUsualLevel,
       Grouped(kFuzzInputs) +
           " seeded random broadcasts, PLUGCOMMAND and PLUGRECEIVE inputs, "
           "PLUGPROCESS with random fields and its window answered; on the "
           "instrumented copy",
       kUsualCheckTime, CheckFuzz, true},
      {"lifecycle-users", kThoroughLevel,
       "a thousand objects that hold announced users are destroyed without "
       "the heap growing",
       kLongCheckTime, CheckLifecycleWithUsers},
      {"fuzz-thorough", kThoroughLevel,
       Grouped(kThoroughFuzzInputs) +
           " seeded random broadcasts, PLUGCOMMAND and PLUGRECEIVE "
           "inputs, PLUGPROCESS with random fields and its window "
           "answered, objects recreated among them",
       kThoroughFuzzTime, CheckFuzzThorough},
  };
  return checks;
}

} // namespace validator
