// The checks by name, with the level that runs them and their time limit.
#include "tools/validator/checks.h"

namespace ventrik_host::validator {

using std::chrono::seconds;

const std::vector<Check> &AllChecks() {
  static const std::vector<Check> checks = {
      {"load", 1,
       "loads with RTLD_NOW | RTLD_LOCAL, every entry point resolves, "
       "LIBMAIN and WEP answer",
       seconds(5), CheckLoads},
      {"load-time", 1,
       "loading and one PLUGTYPE/PLUGDESTROY take less than 100 ms", seconds(5),
       CheckLoadTime},
      {"register-once", 1,
       "PLUGTYPE registers exactly one object and leaves a NUL-terminated "
       "title within its 256 bytes",
       seconds(5), CheckRegistersOnce},
      {"no-object", 1,
       "every entry point answers a slot with no object without crashing "
       "or calling anything else; answers unlike the framework's are noted",
       seconds(5), CheckNoObject},
      {"version-query", 1,
       "PLUGDLLVERIFY with a sample of every curOS, null and given info, "
       "stays within its buffers",
       seconds(5), CheckVersionQuery},
      {"lifecycle", 2,
       "creates and destroys an object a thousand times without the heap "
       "growing",
       seconds(10), CheckLifecycle},
      {"boundaries", 2,
       "every forwarding entry point with boundary arguments: 0, the "
       "largest values, null and empty buffers",
       seconds(10), CheckBoundaries},
      {"process", 2,
       "PLUGPROCESS twice in a scratch directory leaves it as a host "
       "expects and adds nothing beside it, above it or in TMPDIR",
       seconds(10), CheckProcess},
      {"fuzz", 2,
       "2,000 seeded random broadcasts, PLUGCOMMAND and PLUGRECEIVE inputs",
       seconds(10), CheckFuzz},
      {"lifecycle-users", 3,
       "a thousand objects that hold announced users are destroyed without "
       "the heap growing",
       seconds(20), CheckLifecycleWithUsers},
      {"fuzz-thorough", 3,
       "50,000 seeded random broadcasts, PLUGCOMMAND and PLUGRECEIVE "
       "inputs, objects recreated among them",
       seconds(60), CheckFuzzThorough},
  };
  return checks;
}

} // namespace ventrik_host::validator
