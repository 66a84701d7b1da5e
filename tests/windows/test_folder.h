// A folder of its own for each test, in the temporary folder, removed with everything in it
// when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/platform/windows/win32_windows.h"

namespace windows_test {

class TestFolder {
 public:
  explicit TestFolder(const std::string& kind)
      : path_(std::filesystem::temp_directory_path() /
              ("templogger-" + kind + "-" + std::to_string(::GetCurrentProcessId()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() { std::filesystem::remove_all(path_); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace windows_test
