// Scratch data directories for tests. A name carries the running test's suite
// and name (when a test runs) and the process id, so neither two tests nor two
// builds running the same tests at the same time share a directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace game::testing {

// "<tag>_<suite>_<test>_<pid>"; "<tag>_<pid>" outside a test.
inline std::string uniqueTestName(const std::string& tag) {
  std::string name = tag;
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    name += "_" + std::string(info->test_suite_name()) + "_" + info->name();
  return name + "_" + std::to_string(::getpid());
}

// uniqueTestName(tag) below `root` (the system's temp directory by default).
inline std::filesystem::path uniqueTestDir(
    const std::string& tag,
    const std::filesystem::path& root = std::filesystem::temp_directory_path()) {
  return root / uniqueTestName(tag);
}

}  // namespace game::testing
