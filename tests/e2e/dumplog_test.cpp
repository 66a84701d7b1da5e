#include <signal.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;

constexpr char kButtonLine[] = "\r\n***** Press button on datalogger to start dump *****\r\n";

class DumplogTest : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;

  static void Answer(PtySession& dump, const std::string& name, const std::string& scale) {
    E2E_WAIT(dump, "***** Read data saved in temperature datalogger *****\r\n"
                   "   ***** connect datalogger to PC COM2 port *****\r\n\r\nInput Filename: ");
    dump.Send(name + "\r");
    E2E_WAIT(dump, "Change to degrees F? (y/n)");
    dump.Send(scale + "\r");
    E2E_WAIT(dump, kButtonLine);
  }

  PtySession Start(const e2e::Logger& logger) {
    return PtySession(e2e::Program(DUMPLOG_PATH, folder, {"--port", logger.device()}));
  }

  // What the screen shows after the button line.
  static std::string AfterButton(PtySession& dump) {
    const std::string output = dump.Output();
    const std::size_t at = output.find(kButtonLine);
    return at == std::string::npos ? output : output.substr(at + sizeof kButtonLine - 1);
  }
};

TEST_F(DumplogTest, OneRecordInCelsiusAndInFahrenheit) {
  struct Case {
    const char* scale;
    const char* line;
    const char* file;
  } cases[] = {{"n", "    0 -  25.0 Deg C\r\n", "  25.0\r\n"}, {"y", "    0 -  77.0 Deg F\r\n", "  77.0\r\n"}};
  for (const Case& c : cases) {
    e2e::Logger logger{"--dump", "--records", "32 00 0C 10", "--press", "now"};
    PtySession dump = Start(logger);
    Answer(dump, "out.txt", c.scale);
    EXPECT_EQ(dump.WaitForExit().code, 0);
    EXPECT_EQ(AfterButton(dump), c.line);
    EXPECT_EQ(folder.Read("out.txt"), c.file);
  }
}

TEST_F(DumplogTest, TwoRecordsAndTheWidestTemperature) {
  e2e::Logger logger{"--dump", "--records", "32000C10 CEFF0410 00FF0410", "--press", "now"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  EXPECT_EQ(dump.WaitForExit().code, 0);
  EXPECT_EQ(AfterButton(dump), "    0 -  25.0 Deg C\r\n    1 - -24.5 Deg C\r\n    2 --127.5 Deg C\r\n");
  EXPECT_EQ(folder.Read("out.txt"), "  25.0\r\n -24.5\r\n-127.5\r\n");
}

TEST_F(DumplogTest, AnEmptyMemoryIsNoData) {
  e2e::Logger logger{"--dump", "--records", "", "--press", "now"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  EXPECT_EQ(dump.WaitForExit().code, 0);
  EXPECT_EQ(AfterButton(dump), "No Data\r\n");
  EXPECT_EQ(folder.Read("out.txt"), "");
}

TEST_F(DumplogTest, APartialLastRecordHasNoTemperature) {
  e2e::Logger logger{"--dump", "--records", "32000C10 3200", "--press", "now"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  EXPECT_EQ(dump.WaitForExit().code, 0);
  EXPECT_EQ(AfterButton(dump), "    0 -  25.0 Deg C\r\n    1 - no temperature (bad record)\r\n");
  EXPECT_EQ(folder.Read("out.txt"), "  25.0\r\n");
}

TEST_F(DumplogTest, BlocksOfAnySixteenBitCountArriveWhole) {
  for (const int records : {2048, 5000}) {
    e2e::Logger logger{"--dump", "--curve-records", std::to_string(records), "--press", "now", "--fast"};
    PtySession dump = Start(logger);
    Answer(dump, "out.txt", "n");
    const std::string last = std::to_string(records - 1) + " - ";
    ASSERT_TRUE(dump.WaitFor(last, std::chrono::seconds(60))) << records;
    EXPECT_EQ(dump.WaitForExit().code, 0);
    EXPECT_EQ(folder.Read("out.txt").size(), static_cast<std::size_t>(records) * 8);
    EXPECT_EQ(AfterButton(dump).find("Receiving"), std::string::npos) << "progress left on the screen";
  }
}

TEST_F(DumplogTest, ALongTransferShowsProgressAndLeavesNoTraceOfIt) {
  e2e::Logger logger{"--dump", "--curve-records", "100", "--press", "now"};  // 0.8 s at the line's rate
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  E2E_WAIT(dump, " of 400 bytes");
  EXPECT_EQ(dump.WaitForExit().code, 0);
  const std::string shown = AfterButton(dump);
  const std::string erase = "\r\x1b[K";
  const std::size_t last_erase = shown.rfind(erase);
  ASSERT_NE(last_erase, std::string::npos);
  EXPECT_EQ(shown.substr(last_erase + erase.size(), 5), "    0");  // the records follow the erasure
  EXPECT_EQ(folder.Read("out.txt").size(), 100u * 8);
}

TEST_F(DumplogTest, AKeyWhileWaitingAbandonsTheDump) {
  e2e::Logger logger{"--dump", "--temps", "25", "--press", "enter"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  dump.Send("x");
  E2E_WAIT(dump, "Dump abandoned\r\n");
  EXPECT_EQ(dump.WaitForExit().code, 1);
}

TEST_F(DumplogTest, BreakKeyWhileWaitingEndsAtOnce) {
  e2e::Logger logger{"--dump", "--temps", "25", "--press", "enter"};
  PtySession dump = Start(logger);
  const termios before = dump.InitialSettings();
  Answer(dump, "out.txt", "n");
  dump.Send("\x03");
  E2E_WAIT(dump, "^C\r\n");
  EXPECT_EQ(dump.WaitForExit().code, 255);
  EXPECT_TRUE(testing_support::SameTerminalSettings(before, dump.Settings()));
}

TEST_F(DumplogTest, TheButtonCanBePressedLater) {
  e2e::Logger logger{"--dump", "--temps", "25", "--press", "enter"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  logger.Press();
  EXPECT_EQ(dump.WaitForExit().code, 0);
  EXPECT_EQ(folder.Read("out.txt"), "  25.0\r\n");
}

TEST_F(DumplogTest, ABlockCutShortByAPulledCableWritesNothing) {
  e2e::Logger logger{"--dump", "--curve-records", "100", "--press", "now", "--unplug-after", "50"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  const ExitStatus status = dump.WaitForExit();
  EXPECT_EQ(status.code, 1);
  EXPECT_THAT(dump.Output(), ::testing::HasSubstr("was disconnected: the dump of 400 bytes was cut short, "
                                                  "and nothing of it was written\r\n"));
  EXPECT_EQ(folder.Read("out.txt"), "");
}

TEST_F(DumplogTest, CantOpenComesBeforeTheScaleQuestion) {
  e2e::Logger logger{"--dump", "--temps", "25"};
  PtySession dump = Start(logger);
  E2E_WAIT(dump, "Input Filename: ");
  dump.Send("no/such/folder.txt\r");
  E2E_WAIT(dump, "Can't open no/such/folder.txt\r\n");
  EXPECT_EQ(dump.WaitForExit().code, 1);
  EXPECT_EQ(dump.Output().find("degrees F"), std::string::npos);
}

}  // namespace
