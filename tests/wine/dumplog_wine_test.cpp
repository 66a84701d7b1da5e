// dumplog.exe under Wine: the logger's memory read from COM2 into the reading file.
#include <string>

#include "tests/wine/wine_test_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;

class DumplogUnderWine : public wine::WineTest {
 protected:
  // dumplog.exe typed at, the button pressed at once; its exit code, the reading file in dump.txt.
  int Dump(const std::vector<std::string>& records) {
    std::vector<std::string> arguments = records;
    arguments.insert(arguments.begin(), "--dump");
    arguments.insert(arguments.end(), {"--press", "now", "--fast"});
    e2e::Logger logger(wine::OnCom2(arguments));
    PtySession dump(Program("dumplog"));
    if (!wine::AnswerQuestions(dump, {{"Input Filename: ", "dump.txt"}, {"(y/n)", "n"}})) {
      ADD_FAILURE() << "a question never came:\n" << wine::Shown(dump);
      return -1;
    }
    const ExitStatus status = dump.WaitForExit(std::chrono::seconds(60));
    if (!status.exited) ADD_FAILURE() << "did not end\n" << wine::Shown(dump);
    return status.code;
  }
};

TEST_F(DumplogUnderWine, TheRecordsBecomeTheReadingFile) {
  ASSERT_EQ(Dump({"--records", "32000C10 CEFF0410 00FF0410 3200"}), 0);
  // The last record is cut short: it keeps its place as a line that is no reading.
  EXPECT_EQ(folder.Read("dump.txt"), "  25.0\r\n -24.5\r\n-127.5\r\n  ----\r\n");
}

// A block of thousands of records arrives in many reads of the pending serial read: the file is
// byte for byte the one the Linux dumplog makes of the same block.
TEST_F(DumplogUnderWine, ALargeBlockGivesTheSameFileAsOnLinux) {
  const std::vector<std::string> block = {"--curve-records", "3000"};
  ASSERT_EQ(Dump(block), 0);
  const std::string windows = folder.Read("dump.txt");
  ASSERT_EQ(windows.size(), 3000u * 8);

  std::vector<std::string> arguments = {"--dump", "--press", "now", "--fast"};
  arguments.insert(arguments.begin() + 1, block.begin(), block.end());
  e2e::Logger logger(arguments);
  PtySession linux_dump(e2e::Program(DUMPLOG_PATH, folder, {"--port", logger.device(), "-o", "linux.txt", "-C"}));
  ASSERT_EQ(linux_dump.WaitForExit(std::chrono::seconds(60)).code, 0) << linux_dump.Output();
  EXPECT_TRUE(windows == folder.Read("linux.txt"));
}

}  // namespace
