#include <signal.h>

#include <regex>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;

class LivelogTest : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;

  // Runs the dialogue up to the start of the collection.
  static void Answer(PtySession& live, const std::string& name, const std::string& count, const std::string& scale) {
    E2E_WAIT(live, "***** Collect N data readings from datalogger *****\r\n"
                   "  ***** connect datalogger to PC COM2 port *****\r\n\r\nInput Filename: ");
    live.Send(name + "\r");
    E2E_WAIT(live, "How many readings? # readings: ");
    live.Send(count + "\r");
    E2E_WAIT(live, "Change to degrees F? (y/n)");
    live.Send(scale + "\r");
    E2E_WAIT(live, "\r\n\r\n***** Turn power on start collecting data *****\r\n"
                   "***** Any key press will abort collection *****\r\n\r\n");
  }

  PtySession Start(const e2e::Logger& logger) {
    return PtySession(e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()}));
  }
};

TEST_F(LivelogTest, TurnsEachLineIntoAReadingOnTheConsoleAndInTheFile) {
  e2e::Logger logger{"--values", "23.5,,-123.45,12/05,+2 1.5,9.96", "--fast"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "6", "n");
  const ExitStatus status = live.WaitForExit();
  EXPECT_EQ(status.code, 0) << live.Output();
  EXPECT_EQ(folder.Read("out.txt"), "  23.5\r\n   0.0\r\n-123.4\r\n   0.0\r\n  21.5\r\n  10.0\r\n");
  const std::string output = live.Output();
  const std::regex line("    1 -  23\\.5 Deg C time: \\d{1,2}:\\d{1,2}:\\d{1,2}:\\d{1,2}\r\n"
                        "    2 -   0\\.0 Deg C time: .*\r\n"
                        "    3 --123\\.4 Deg C time: .*\r\n"
                        "    4 -   0\\.0 Deg C time: .*\r\n"
                        "    5 -  21\\.5 Deg C time: .*\r\n"
                        "    6 -  10\\.0 Deg C time: [0-9:]+\r\n$");
  EXPECT_TRUE(std::regex_search(output, line)) << output;
}

TEST_F(LivelogTest, ConvertsToFahrenheit) {
  e2e::Logger logger{"--values", "0,100,,-40,25", "--fast"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "5", "yes");
  EXPECT_EQ(live.WaitForExit().code, 0);
  EXPECT_EQ(folder.Read("out.txt"), "  32.0\r\n 212.0\r\n  32.0\r\n -40.0\r\n  77.0\r\n");
  EXPECT_NE(live.Output().find("    5 -  77.0 Deg F time: "), std::string::npos);
}

TEST_F(LivelogTest, ACarriageReturnAloneEndsNoLine) {
  e2e::Logger logger{"--values", "12,34,5", "--line-end", "cr", "--fast", "--unplug-at-end"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "1", "n");
  live.WaitForExit();
  // No line feed ever came: nothing was a whole reading.
  EXPECT_EQ(folder.Read("out.txt"), "");
}

TEST_F(LivelogTest, AKeyEndsTheCollectionKeepsEveryReadingAndStaysQueued) {
  e2e::Logger logger{"--values", "1.5,2.5", "--stop-mid-line", "2", "--fast"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "10", "n");
  E2E_WAIT(live, "    2 -   2.5 Deg C time: ");
  live.Send("k");
  const ExitStatus status = live.WaitForExit();
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(folder.Read("out.txt"), "   1.5\r\n   2.5\r\n");
  EXPECT_EQ(live.UnreadInput(), 1);
}

TEST_F(LivelogTest, ACountOfZeroCollectsUntilAKeyIsPressed) {
  e2e::Logger logger{"--values", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", "--rate", "2000"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "0", "n");
  E2E_WAIT(live, "   20 -  20.0 Deg C");
  live.Send(" ");
  EXPECT_EQ(live.WaitForExit().code, 0);
  EXPECT_EQ(folder.Read("out.txt").size(), 20u * 8);
}

TEST_F(LivelogTest, CountsBeyondSixteenBitsAreNotCut) {
  e2e::Logger logger{"--curve", "--fast"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "70000", "n");
  E2E_WAIT(live, "32768 -");  // numbers go on past 32767 instead of wrapping
  ASSERT_TRUE(live.WaitFor("70000 -", std::chrono::seconds(60))) << "collection stalled";
  EXPECT_EQ(live.WaitForExit().code, 0);
  EXPECT_EQ(folder.Read("out.txt").size(), 70000u * 8);
}

TEST_F(LivelogTest, BreakKeyEndsWith255AndKeepsTheReadingsShown) {
  e2e::Logger logger{"--values", "1.5,2.5", "--stop-mid-line", "2", "--fast"};
  PtySession live = Start(logger);
  const termios before = live.InitialSettings();
  Answer(live, "out.txt", "10", "n");
  E2E_WAIT(live, "    2 -   2.5 Deg C time: ");
  live.Send("\x03");
  const ExitStatus status = live.WaitForExit();
  EXPECT_EQ(status.code, 255);
  EXPECT_NE(live.Output().find("^C\r\n"), std::string::npos);
  EXPECT_EQ(folder.Read("out.txt"), "   1.5\r\n   2.5\r\n");
  EXPECT_TRUE(testing_support::SameTerminalSettings(before, live.Settings()));
}

TEST_F(LivelogTest, TerminationKeepsTheReadingsShown) {
  e2e::Logger logger{"--values", "1.5,2.5", "--stop-mid-line", "2", "--fast"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "10", "n");
  E2E_WAIT(live, "    2 -   2.5 Deg C time: ");
  live.Signal(SIGTERM);
  EXPECT_EQ(live.WaitForExit().code, 128 + SIGTERM);
  EXPECT_EQ(folder.Read("out.txt"), "   1.5\r\n   2.5\r\n");
}

TEST_F(LivelogTest, CantOpenComesBeforeAnyOtherQuestion) {
  e2e::Logger logger{"--values", "1"};
  PtySession live = Start(logger);
  E2E_WAIT(live, "Input Filename: ");
  live.Send("no/such/folder.txt\r");
  E2E_WAIT(live, "Can't open no/such/folder.txt\r\n");
  EXPECT_EQ(live.WaitForExit().code, 1);
  EXPECT_EQ(live.Output().find("How many"), std::string::npos);
}

TEST_F(LivelogTest, ACountThatIsNotANumberIsRuntimeError106) {
  e2e::Logger logger{"--values", "1"};
  PtySession live = Start(logger);
  E2E_WAIT(live, "Input Filename: ");
  live.Send("out.txt\r");
  E2E_WAIT(live, "# readings: ");
  live.Send("ten\r");
  EXPECT_EQ(live.WaitForExit().code, 106);
  EXPECT_THAT(live.Output(), ::testing::ContainsRegex("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\."));
}

TEST_F(LivelogTest, ABurstIsCollectedWithNoLineLostOrSplit) {
  e2e::Logger logger{"--curve", "--count", "3000", "--fast"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "3000", "n");
  ASSERT_TRUE(live.WaitFor(" 3000 -", std::chrono::seconds(60)));
  EXPECT_EQ(live.WaitForExit().code, 0);
  const std::string file = folder.Read("out.txt");
  ASSERT_EQ(file.size(), 3000u * 8);
  for (std::size_t i = 0; i < file.size(); i += 8) ASSERT_EQ(file.substr(i + 6, 2), "\r\n") << "line " << i / 8;
}

TEST_F(LivelogTest, AMissingSerialPortIsOneLineAndExitOne) {
  PtySession live(e2e::Program(LIVELOG_PATH, folder, {"--port", "/dev/no-such-port"}));
  Answer(live, "out.txt", "3", "n");
  E2E_WAIT(live, "/dev/no-such-port");
  EXPECT_EQ(live.WaitForExit().code, 1);
  EXPECT_NE(live.Output().find("No such file or directory"), std::string::npos) << live.Output();
}

TEST_F(LivelogTest, APulledCableEndsWithOneLineAndTheReadingsKept) {
  e2e::Logger logger{"--values", "1.5,2.5", "--fast", "--unplug-at-end"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "10", "n");
  const ExitStatus status = live.WaitForExit();
  EXPECT_EQ(status.code, 1);
  EXPECT_NE(live.Output().find("disconnected"), std::string::npos) << live.Output();
  EXPECT_EQ(folder.Read("out.txt"), "   1.5\r\n   2.5\r\n");
}

}  // namespace
