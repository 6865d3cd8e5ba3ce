// A fresh, empty current directory for one test, removed afterwards: the
// call counter keeps its file in the host's current directory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

class BoardDirectory {
public:
  BoardDirectory() {
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("board_") + test->test_suite_name() + "_" +
                       test->name() + "_" +
                       std::to_string(std::random_device{}());
    for (char &c : name) {
      if (c == '/') {
        c = '_';
      }
    }
    path_ = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~BoardDirectory() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  BoardDirectory(const BoardDirectory &) = delete;
  BoardDirectory &operator=(const BoardDirectory &) = delete;

  const std::filesystem::path &Path() const { return path_; }

  // The names in the directory, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto &entry : std::filesystem::directory_iterator(path_)) {
      out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  static void Write(const std::string &name, const std::string &contents) {
    std::ofstream(name, std::ios::binary) << contents;
  }
  static std::optional<std::string> Read(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};
