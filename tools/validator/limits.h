// The validator's limits and defaults, named once: the levels, the range
// of --timeout, the checks' own time limits, and how many inputs the
// checks make.
#pragma once

#include <chrono>
#include <cstddef>

namespace validator {

// --level: the quick checks, the usual ones (the default), the thorough.
inline constexpr int kQuickLevel = 1;
inline constexpr int kUsualLevel = 2;
inline constexpr int kThoroughLevel = 3;

// --timeout, in seconds: bounded, so the deadline and the wait on the
// child stay in range.
inline constexpr double kShortestTimeout = 0.01;
inline constexpr double kLongestTimeout = 3600;

// Each check's own time limit, by how much it does.
inline constexpr std::chrono::seconds kQuickCheckTime{5};
inline constexpr std::chrono::seconds kUsualCheckTime{10};
inline constexpr std::chrono::seconds kLongCheckTime{20};
inline constexpr std::chrono::seconds kThoroughFuzzTime{60};

// A time is no verdict: a slow or busy machine explains any.  Loading the
// module and one object's life taking longer than this is worth a note.
inline constexpr std::chrono::seconds kUnreasonableLoadTime{10};

// How often the lifecycle checks create and destroy an object.
inline constexpr int kLifecycleCycles = 1000;

// How many random inputs the fuzz checks make, and how often the thorough
// one recreates the objects among them (one input in so many).
inline constexpr int kFuzzInputs = 2'000;
inline constexpr int kThoroughFuzzInputs = 50'000;
inline constexpr int kThoroughFuzzRecreateOneIn = 400;
// One input in so many is a PLUGPROCESS with fields of random texts: a
// few, as a call counter's PLUGPROCESS waits for its record to reach the
// disk.
inline constexpr int kFuzzProcessOneIn = 500;
inline constexpr int kThoroughFuzzProcessOneIn = 5'000;

// The paths the checks press after a request that shows a window
// (window_presses.h): at most so many presses deep, and so many paths for
// each request.
inline constexpr std::size_t kMaxPresses = 3;
inline constexpr int kMaxPaths = 12;

// A check that finds more shows the first ones only.
inline constexpr std::size_t kShownFindings = 10;
// The version query makes many calls that share a fault; the first few
// say enough.
inline constexpr int kShownVersionFaults = 8;

} // namespace validator
