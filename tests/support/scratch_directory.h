// A directory of its own for one test, under the test's temporary
// directory, removed with everything in it when the test ends: no test
// writes a fixed name into /tmp or leaves a file behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class ScratchDirectory {
public:
  ScratchDirectory() {
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = "ventrik-test";
    if (test != nullptr) {
      stem += std::string("-") + test->test_suite_name() + "." + test->name();
    }
    for (char &c : stem) {
      if (c == '/' || c == '\\') {
        c = '_';
      }
    }
    // A fresh name: tests run side by side, and another run may be on.
    std::random_device random;
    for (;;) {
      path_ = std::filesystem::path(::testing::TempDir()) /
              (stem + "-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) {
        break;
      }
    }
  }
  ~ScratchDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDirectory(const ScratchDirectory &) = delete;
  ScratchDirectory &operator=(const ScratchDirectory &) = delete;

  const std::filesystem::path &Path() const noexcept { return path_; }
  // A name inside it.
  std::string operator/(const std::string &name) const {
    return (path_ / name).string();
  }

private:
  std::filesystem::path path_;
};
