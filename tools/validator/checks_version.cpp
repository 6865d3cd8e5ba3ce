// PLUGDLLVERIFY over a sample of operating-system codes, with and without
// the version record the host expects, for a slot with and without an
// object.
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/entry_points.h"
#include "quoting/quoting.h"
#include "tools/validator/checked_module.h"
#include "tools/validator/checks.h"
#include "tools/validator/guarded_buffer.h"
#include "tools/validator/limits.h"
#include "tools/validator/watched_buffer.h"
#include "version_resource/version_format.h"

namespace validator {
namespace {

using TextBuffer = WatchedBuffer<PLUG_VERIFY_BUFFER_SIZE>;

// The one curOS whose module a version check reads.
constexpr std::uint32_t kCheckedSystem = 1;
const std::string kOtherSystem = std::to_string(VERSION_CHECK_OTHER_SYSTEM);
const std::string kBufferBytes = std::to_string(PLUG_VERIFY_BUFFER_SIZE);

// The answers of entry_points.h's VersionCheckResult: 0 to 7 but 6.
bool IsVersionCheckResult(unsigned result) {
  return result <= 7 && result != 6;
}

using quoting::Hex;

// Each argument packs two 16-bit parts of a version, the high half first, so 0x00010000 and 0 give
// 1.0.0.0. File and product version are set alike, and fields not named here stay zero.
VS_FIXEDFILEINFO Record(std::uint32_t ms, std::uint32_t ls) {
  VS_FIXEDFILEINFO info{};
  info.dwSignature = version_resource::kFixedInfoSignature;
  info.dwStrucVersion = 0x00010000;
  info.dwFileVersionMS = info.dwProductVersionMS = ms;
  info.dwFileVersionLS = info.dwProductVersionLS = ls;
  info.dwFileOS = 0x00000001;
  return info;
}

} // namespace

// Tries every combination of slot, system code, record and company: 2 * 19 * 4 * 2 = 304 calls.
// Each call gets fresh buffers and is judged on its answer and on what it wrote. Faults are
// gathered rather than ending the check, so one bad combination does not hide the others.
void CheckVersionQuery(CheckRun &run) {
  CheckedModule module(run);
  if (!module.IsOpen()) {
    return;
  }
  const hosting::StandInBoard &e = module.Board();

  // 0x00010001 and 0x80000001 agree with the checked code 1 in their low 16 bits, so a module that
  // compares only part of the value shows up.
  std::vector<std::uint32_t> systems = {
      0,          1,          2,          0x00000100, 0x00010000, 0x00010001,
      0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
  // The seed comes from the context, so a run with the same seed repeats the same eight extra
  // codes.
  std::mt19937_64 random(run.Context().seed);
  for (int i = 0; i < 8; ++i) {
    systems.push_back(static_cast<std::uint32_t>(random()));
  }
  struct Expected {
    const char *what;
    bool given;
    VS_FIXEDFILEINFO record;
  };
  const Expected infos[] = {
      {"null info", false, {}},
      {"a zeroed record", true, {}},
      {"version 1.0.0.0", true, Record(0x00010000, 0)},
      {"the largest version", true, Record(0xFFFFFFFF, 0xFFFFFFFF)},
  };
  const char *companies[] = {"", "Validation Software"};

  // This slot must stay without a Create, or the two halves of the sample would test the same
  // thing. For the same reason only the other slot is destroyed at the end.
  LPSLOT bare = module.OpenSlot(1);
  LPSLOT used = module.OpenSlot(2);
  module.Create(used);
  struct Slot {
    LPSLOT slot;
    const char *what;
  };
  const Slot slots[] = {{bare, "a slot with no object"},
                        {used, "a slot with an object"}};

  int faults = 0;
  for (const Slot &slot : slots) {
    for (std::uint32_t os : systems) {
      for (const Expected &info : infos) {
        for (const char *company : companies) {
          const std::string call = "PLUGDLLVERIFY(" + Hex(os) + ", " +
                                   info.what + ", company \"" + company +
                                   "\") on " + slot.what;
          // Recorded before the call, so that after a crash or a hang the report's last step names
          // the exact arguments.
          run.Step(call);
          GuardedBuffer record(sizeof(VS_FIXEDFILEINFO));
          std::memcpy(record.data(), &info.record, sizeof info.record);
          auto *given =
              info.given ? reinterpret_cast<VS_FIXEDFILEINFO *>(record.data())
                         : nullptr;
          TextBuffer texts[4] = {TextBuffer(company), TextBuffer(""),
                                 TextBuffer(""), TextBuffer("")};
          // Taken before the call, as the baseline that shows which texts the module changed.
          const TextBuffer before[4] = {texts[0], texts[1], texts[2], texts[3]};
          const unsigned result = e.PLUGDLLVERIFY(
              slot.slot, os, given, texts[0].data(), texts[1].data(),
              texts[2].data(), texts[3].data());

          std::vector<std::string> wrong;
          // The order matters: a call gets at most one complaint about its answer, and a value
          // outside the known results is named as such whatever the system code. For code 1 with a
          // record, any known result passes.
          if (!IsVersionCheckResult(result)) {
            wrong.push_back("answered " + std::to_string(result) +
                            ", which is no result of a version check");
          } else if (os != kCheckedSystem &&
                     result != VERSION_CHECK_OTHER_SYSTEM) {
            wrong.push_back("answered " + std::to_string(result) + ", not " +
                            kOtherSystem +
                            " for an operating system other than " +
                            std::to_string(kCheckedSystem));
          } else if (os == kCheckedSystem && !info.given &&
                     result != VERSION_CHECK_OK &&
                     result != VERSION_CHECK_NO_RESOURCE) {
            wrong.push_back("answered " + std::to_string(result) +
                            " without a record to compare with");
          }
          bool touched = false;
          for (int i = 0; i < 4; ++i) {
            const bool same = texts[i] == before[i];
            touched = touched || !same;
            if (!same && !texts[i].Terminated()) {
              wrong.push_back("left a text without a NUL in its " +
                              kBufferBytes + " bytes");
            }
            // Asked even when the text compares equal, unlike the missing NUL, which counts only
            // for a text the module changed.
            if (texts[i].Overrun()) {
              wrong.push_back("wrote past the " + kBufferBytes +
                              " bytes of a text buffer");
            }
          }
          if (os != kCheckedSystem && touched) {
            wrong.push_back("wrote into its text buffers though it answers " +
                            kOtherSystem);
          }
          // Skipped for null info, since the module was then never handed this buffer.
          if (info.given &&
              std::memcmp(record.data(), &info.record, sizeof info.record)) {
            wrong.push_back("changed the host's version record");
          }
          for (const std::string &fault : wrong) {
            // Counts every fault, shown or not, and one call can add several; the closing line
            // needs the full total. With a limit of 5, 12 faults would give five messages and "...
            // and 7 more".
            if (++faults <= kShownVersionFaults) {
              run.Fail(call + " " + fault);
            }
          }
        }
      }
    }
  }
  if (faults > kShownVersionFaults) {
    run.Fail("... and " + std::to_string(faults - kShownVersionFaults) +
             " more");
  }
  run.Step("PLUGDESTROY");
  e.PLUGDESTROY(used);
}

} // namespace validator
