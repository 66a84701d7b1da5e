/*
 * Supplies what the Wine tests share: one build setting read by all of them, the logger arguments
 * that put it on COM2, and programs started under Wine in the fixture's scratch folder.
 */
#include "tests/wine/wine_test_support.h"

#include <unistd.h>

namespace wine {

const WineSetup& TheWindowsBuild() {
  // Made once, on the first call, from the paths the build passes in as WINDOWS_BUILD and
  // WINE_PATH.
  static const WineSetup setup{WINDOWS_BUILD, WINE_PATH};
  return setup;
}

std::vector<std::string> OnCom2(std::vector<std::string> logger_arguments) {
  logger_arguments.push_back("--link");
  logger_arguments.push_back(TheWindowsBuild().windows_build + "/com2");
  return logger_arguments;
}

void WineTest::SetUp() {
  for (const char* name : {"livelog", "dumplog"}) {
    const std::string exe = TheWindowsBuild().Program(name);
    ASSERT_EQ(::access(exe.c_str(), R_OK), 0) << exe << " is missing: build it with scripts/build-windows "
                                              << TheWindowsBuild().windows_build;
  }
}

testing_support::PtySession::Options WineTest::Program(const std::string& name,
                                                       const std::vector<std::string>& arguments) {
  return WineProgram(TheWindowsBuild(), TheWindowsBuild().Program(name), folder.path(), arguments);
}

}  // namespace wine
