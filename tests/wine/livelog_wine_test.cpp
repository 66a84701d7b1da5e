// livelog.exe under Wine: a collection from COM2 typed at the console, and the ways it ends.
#include <regex>
#include <string>

#include "tests/wine/wine_test_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;

class LivelogUnderWine : public wine::WineTest {
 protected:
  // The dialogue typed, up to the start of the collection.
  static void Answer(PtySession& live, const std::string& count) {
    // The WINE_ANSWER and WINE_WAIT macros can fail fatally, so callers wrap Answer in
    // ASSERT_NO_FATAL_FAILURE to stop the test there.
    WINE_ANSWER(live, {{"Input Filename: ", "out.txt"}, {"# readings: ", count}, {"(y/n)", "n"}});
    WINE_WAIT(live, "***** Any key press will abort collection *****\r\n\r\n");
  }
};

TEST_F(LivelogUnderWine, CollectsFromCom2UntilAKeyIsPressed) {
  // The empty third value must come out as the "----" line and "not a reading". A count of 0 means
  // the collection runs until a key is pressed.
  e2e::Logger logger(wine::OnCom2({"--values", "23.5,-4.5,,24.0", "--fast"}));
  PtySession live(Program("livelog"));
  ASSERT_NO_FATAL_FAILURE(Answer(live, "0"));
  // Waiting for reading 4 makes sure all four lines are in the file before the key ends the run.
  WINE_WAIT(live, "    4 -  24.0 Deg C time: ");
  live.Send("k");
  const ExitStatus status = live.WaitForExit(std::chrono::seconds(30));
  EXPECT_TRUE(status.exited && status.code == 0) << status.code << "\n" << wine::Shown(live);
  EXPECT_EQ(folder.Read("out.txt"), "  23.5\r\n  -4.5\r\n  ----\r\n  24.0\r\n");
  const std::string shown = wine::Shown(live);
  EXPECT_TRUE(std::regex_search(shown, std::regex("    1 -  23\\.5 Deg C time: \\d{1,2}:\\d{1,2}:\\d{1,2}:\\d{1,2}\r\n"
                                                   "    2 -  -4\\.5 Deg C time: .*\r\n"
                                                   "    3 -  ---- not a reading time: .*\r\n")))
      << shown;
}

TEST_F(LivelogUnderWine, CtrlCEndsWith255KeepingTheReadings) {
  struct Case {
    const char* when;
    bool collecting;
    const char* file;
  } cases[] = {{"at the count question", false, ""}, {"during the collection", true, "   1.5\r\n   2.5\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    e2e::Logger logger(wine::OnCom2({"--values", "1.5,2.5", "--fast"}));
    PtySession live(Program("livelog"));
    if (c.collecting) {
      ASSERT_NO_FATAL_FAILURE(Answer(live, "10"));
      WINE_WAIT(live, "    2 -   2.5 Deg C time: ");
    } else {
      WINE_ANSWER(live, {{"Input Filename: ", "out.txt"}});
      WINE_WAIT(live, "# readings: ");
    }
    live.Send("\x03");
    const ExitStatus status = live.WaitForExit(std::chrono::seconds(30));
    EXPECT_TRUE(status.exited && status.code == 255) << status.code << "\n" << wine::Shown(live);
    EXPECT_EQ(folder.Read("out.txt"), c.file);
  }
}

TEST_F(LivelogUnderWine, APulledCableIsOneLineAndExitOne) {
  // After two values the logger unplugs, which must end the program with exit code 1 and keep both
  // readings.
  e2e::Logger logger(wine::OnCom2({"--values", "1.5,2.5", "--fast", "--unplug-at-end"}));
  PtySession live(Program("livelog"));
  ASSERT_NO_FATAL_FAILURE(Answer(live, "10"));
  const ExitStatus status = live.WaitForExit(std::chrono::seconds(30));
  EXPECT_TRUE(status.exited && status.code == 1) << status.code << "\n" << wine::Shown(live);
  EXPECT_EQ(folder.Read("out.txt"), "   1.5\r\n   2.5\r\n");
  // After the second reading's line, one line says why, and nothing more.
  const std::string shown = wine::Shown(live);
  // The $ anchor makes sure nothing is printed after the disconnect line.
  EXPECT_TRUE(std::regex_search(shown, std::regex("    2 -   2\\.5 Deg C time: [0-9:]+\r\n"
                                                   "Serial port COM2 was disconnected[^\r\n]*\r\n$")))
      << shown;
}

}  // namespace
