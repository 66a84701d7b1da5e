// A file that must be new, as plotlog's spool of standard input makes it in the temporary folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/platform/windows/win32_windows.h"
#include "common/platform/new_file.h"
#include "test_folder.h"

namespace plotlog {
namespace {

TEST(WindowsNewFile, IsMadeWhereNothingIsAndRefusedWhereSomethingIs) {
  const windows_test::TestFolder folder("new");
  const std::string name = (folder.path() / "spool.tmp").string();

  std::FILE* made = platform::CreateNewFile(name);
  ASSERT_NE(made, nullptr) << "errno " << errno;
  EXPECT_EQ(std::fwrite("  23.5\r\n", 1, 8, made), 8u);
  EXPECT_EQ(std::fclose(made), 0);

  errno = 0;
  std::FILE* again = platform::CreateNewFile(name);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(errno, EEXIST);
  if (again != nullptr) std::fclose(again);
  std::ifstream kept(name, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "  23.5\r\n") << "what was there is untouched";
  kept.close();
}

}  // namespace
}  // namespace plotlog
