#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;
using Options = PtySession::Options;

class LivelogTest : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;

  // Runs the dialogue up to the start of the collection.
  static void Answer(PtySession& live, const std::string& name, const std::string& count, const std::string& scale) {
    // The banner's second line names the device in use when it is not the default one.
    E2E_WAIT(live, "***** Collect N data readings from datalogger *****\r\n"
                   "  ***** connect datalogger to ");
    E2E_WAIT(live, " *****\r\n\r\nInput Filename: ");
    live.Send(name + "\r");
    E2E_WAIT(live, "How many readings? # readings: ");
    live.Send(count + "\r");
    E2E_WAIT(live, "Change to degrees F? (y/n)");
    live.Send(scale + "\r");
    E2E_WAIT(live, "\r\n\r\n***** Turn power on start collecting data *****\r\n"
                   "***** Any key press will abort collection *****\r\n\r\n");
  }

  // The questions after the name, up to the start of the collection.
  static void AnswerAfterName(PtySession& live, const std::string& count) {
    E2E_WAIT(live, "# readings: ");
    live.Send(count + "\r");
    E2E_WAIT(live, "(y/n)");
    live.Send("n\r");
    E2E_WAIT(live, "abort collection *****\r\n\r\n");
  }

  PtySession Start(const e2e::Logger& logger) {
    return PtySession(e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()}));
  }

  // Without a terminal: the answers come from a file on standard input.
  Options WithoutTerminal(const e2e::Logger& logger, const std::string& answers) {
    Options options = e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()});
    options.terminal = Options::Terminal::kNone;
    options.standard_input = Options::Input::kFile;
    options.input_file = folder.Write("answers.txt", answers);
    return options;
  }
};

TEST_F(LivelogTest, TurnsEachLineIntoAReadingOnTheConsoleAndInTheFile) {
  e2e::Logger logger{"--values", "23.5,,-123.45,12/05,+2 1.5,9.96", "--fast"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "6", "n");
  const ExitStatus status = live.WaitForExit();
  EXPECT_EQ(status.code, 0) << live.Output();
  // The empty line and the one that spells no number keep their places as lines that are not
  // readings.
  EXPECT_EQ(folder.Read("out.txt"), "  23.5\r\n  ----\r\n-123.4\r\n  ----\r\n  21.5\r\n  10.0\r\n");
  const std::string output = live.Output();
  const std::regex line("    1 -  23\\.5 Deg C time: \\d{1,2}:\\d{1,2}:\\d{1,2}:\\d{1,2}\r\n"
                        "    2 -  ---- not a reading time: .*\r\n"
                        "    3 --123\\.4 Deg C time: .*\r\n"
                        "    4 -  ---- not a reading time: .*\r\n"
                        "    5 -  21\\.5 Deg C time: .*\r\n"
                        "    6 -  10\\.0 Deg C time: [0-9:]+\r\n$");
  EXPECT_TRUE(std::regex_search(output, line)) << output;
}

TEST_F(LivelogTest, ConvertsToFahrenheit) {
  e2e::Logger logger{"--values", "0,100,,-40,25", "--fast"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "5", "yes");
  EXPECT_EQ(live.WaitForExit().code, 0);
  // A line with no temperature is no 0 °C, so no 32.0 either.
  EXPECT_EQ(folder.Read("out.txt"), "  32.0\r\n 212.0\r\n  ----\r\n -40.0\r\n  77.0\r\n");
  EXPECT_NE(live.Output().find("    3 -  ---- not a reading time: "), std::string::npos) << live.Output();
  EXPECT_NE(live.Output().find("    5 -  77.0 Deg F time: "), std::string::npos);
}

TEST_F(LivelogTest, NoiseFromTheLoggerIsNotAReadingInEitherScale) {
  struct Case {
    const char* scale;
    const char* unit;
    const char* file;
  } cases[] = {{"n", "Deg C", "   4.0\r\n  ----\r\n   5.0\r\n  ----\r\n"},
               {"y", "Deg F", "  39.2\r\n  ----\r\n  41.0\r\n  ----\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    e2e::Logger logger{"--values", "4.0,4.5,5.0,5.5", "--bad-every", "2", "--fast"};  // every second line "ERR"
    PtySession live = Start(logger);
    Answer(live, "out.txt", "4", c.scale);
    EXPECT_EQ(live.WaitForExit().code, 0);
    const std::string file = folder.Read("out.txt");
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(file.size(), 4u * 8);  // still 8 bytes a line: a line's place is its time
    const std::string output = live.Output();
    EXPECT_NE(output.find("    2 -  ---- not a reading time: "), std::string::npos) << output;
    EXPECT_NE(output.find("    4 -  ---- not a reading time: "), std::string::npos) << output;
    const std::string third = std::string("    3 -") + (c.scale[0] == 'y' ? "  41.0 " : "   5.0 ") + c.unit;
    EXPECT_NE(output.find(third), std::string::npos) << output;
  }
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

// Answers from a file cannot correct themselves: a count that is not a number stays the classic
// failure.
TEST_F(LivelogTest, ACountThatIsNotANumberIsRuntimeError106) {
  e2e::Logger logger{"--values", "1"};
  PtySession live(WithoutTerminal(logger, "out.txt\nten\nn\n"));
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
  // Said before the questions or after them: either way nothing is collected.
  e2e::AnswerWhileAsked(live, {{"Input Filename: ", "out.txt"}, {"# readings: ", "3"}, {"(y/n)", "n"}});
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

// An existing reading file named in the dialogue keeps every byte until the first reading
// replaces them: a run that ends before one arrives leaves it exactly as it was.
TEST_F(LivelogTest, AnExistingFileKeepsEveryByteWhenTheRunEndsBeforeAReading) {
  const std::string old_bytes = "  11.1\r\n  22.2\r\nnot even readings\x1a tail";
  struct Case {
    const char* name;
    bool with_terminal;
    // After the name is answered (from the file, or typed): the rest of the run, to its end.
    std::function<void(PtySession&, e2e::Logger&)> rest;
    int code;
  } cases[] = {
      {"the port cannot be opened", true,
       [this](PtySession& live, e2e::Logger&) {
         E2E_WAIT(live, "# readings: ");
         // The port's name goes away before the port is opened. Not by unplugging: the system
         // would give the freed device number to the next pseudo-terminal, maybe another test's.
         ASSERT_EQ(::unlink(folder.File("port").c_str()), 0);
         live.Send("5\r");
         E2E_WAIT(live, "(y/n)");
         live.Send("n\r");
       },
       1},
      {"Ctrl-C at the next question", true,
       [](PtySession& live, e2e::Logger&) {
         E2E_WAIT(live, "# readings: ");
         live.Send("\x03");
       },
       255},
      {"Ctrl-C waiting for the first reading", true,
       [](PtySession& live, e2e::Logger&) {
         ASSERT_NO_FATAL_FAILURE(AnswerAfterName(live, "5"));
         live.Send("\x03");
       },
       255},
      {"SIGTERM waiting for the first reading", true,
       [](PtySession& live, e2e::Logger&) {
         ASSERT_NO_FATAL_FAILURE(AnswerAfterName(live, "5"));
         live.Signal(SIGTERM);
       },
       128 + SIGTERM},
      {"a key waiting for the first reading", true,
       [](PtySession& live, e2e::Logger&) {
         ASSERT_NO_FATAL_FAILURE(AnswerAfterName(live, "5"));
         live.Send("k");
       },
       0},
      {"the cable pulled waiting for the first reading", true,
       [](PtySession& live, e2e::Logger& logger) {
         ASSERT_NO_FATAL_FAILURE(AnswerAfterName(live, "5"));
         logger.Unplug();
       },
       1},
      {"a count that is not a number", false, [](PtySession&, e2e::Logger&) {}, 106},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("old.txt", old_bytes);
    e2e::Logger logger{"--values", "1.5", "--rate", "1"};  // the first reading would take seconds
    ::unlink(folder.File("port").c_str());
    ASSERT_EQ(::symlink(logger.device().c_str(), folder.File("port").c_str()), 0);
    Options options = c.with_terminal ? e2e::Program(LIVELOG_PATH, folder, {"--port", folder.File("port")})
                                      : WithoutTerminal(logger, "old.txt\nfive\nn\n");
    PtySession live(options);
    if (c.with_terminal) {
      E2E_WAIT(live, "Input Filename: ");
      live.Send("old.txt\r");
    }
    ASSERT_NO_FATAL_FAILURE(c.rest(live, logger));
    const ExitStatus status = live.WaitForExit();
    EXPECT_EQ(status.code, c.code) << live.Output();
    EXPECT_EQ(folder.Read("old.txt"), old_bytes);
  }
}

TEST_F(LivelogTest, TheFirstReadingReplacesAnExistingFileWholly) {
  folder.Write("old.txt", "  11.1\r\n  22.2\r\n  33.3\r\n  44.4\r\n");
  e2e::Logger logger{"--values", "1.5", "--fast"};
  PtySession live = Start(logger);
  Answer(live, "old.txt", "1", "n");
  EXPECT_EQ(live.WaitForExit().code, 0);
  EXPECT_EQ(folder.Read("old.txt"), "   1.5\r\n");
}

// A new name is created when it is answered, so that "Can't open" is still said at that moment,
// before any other question and before the port is opened.
TEST_F(LivelogTest, ANewFileIsCreatedWhenItsNameIsAnswered) {
  e2e::Logger logger{"--values", "1.5", "--fast"};
  PtySession live = Start(logger);
  E2E_WAIT(live, "Input Filename: ");
  live.Send("new.txt\r");
  E2E_WAIT(live, "# readings: ");
  struct stat status {};
  EXPECT_EQ(::stat(folder.File("new.txt").c_str(), &status), 0) << "not created at the question";
  EXPECT_EQ(status.st_size, 0);
  live.Send("\x03");
  EXPECT_EQ(live.WaitForExit().code, 255);
  EXPECT_EQ(::stat(folder.File("new.txt").c_str(), &status), 0) << "a new file stays, empty";
}

// Each reading is in the file before the next one is awaited, however long that takes: nothing
// shown lives only in memory.
TEST_F(LivelogTest, EachReadingIsInTheFileBeforeTheNextIsAwaited) {
  e2e::Logger logger{"--values", "1.5,2.5,3.5,4.5", "--rate", "20"};
  PtySession live = Start(logger);
  Answer(live, "out.txt", "10", "n");  // more than are sent: the last reading is followed by a wait
  const std::string lines = "   1.5\r\n   2.5\r\n   3.5\r\n   4.5\r\n";
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("reading " + std::to_string(k));
    const std::string shown = std::to_string(k) + " -   " + std::to_string(k) + ".5 Deg C time: ";
    const std::string next = std::to_string(k + 1) + " -   " + std::to_string(k + 1) + ".5 Deg C";
    ASSERT_TRUE(live.WaitFor(shown));
    // The screen is looked at before the file: once the next reading is on the screen, a
    // program that writes each reading first has this one in the file by then.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const bool next_shown = live.WaitFor(next, std::chrono::milliseconds(5));
      const std::string file = folder.Read("out.txt");
      const std::size_t size = 8 * static_cast<std::size_t>(k);
      if (file.size() >= size && file.compare(0, size, lines, 0, size) == 0) break;
      ASSERT_FALSE(next_shown) << "reading " << k + 1 << " was shown while the file held " << file.size() << " bytes";
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the file holds " << file.size() << " bytes";
    }
  }
  live.Send("k");
  EXPECT_EQ(live.WaitForExit().code, 0);
}

// With an empty name the readings go to standard output; when that is a file, no message may go
// into it: every message goes to the terminal, or to standard error without one.
TEST_F(LivelogTest, MessagesNeverGoIntoReadingsOnStandardOutput) {
  struct Case {
    const char* name;
    bool with_terminal;
    std::vector<std::string> logger;
    const char* answers;  // without a terminal
    long file_size_limit;
    int code;
    std::vector<std::string> says;
  } cases[] = {
      {"file size limit", true, {"--curve", "--fast"}, "", 12 * 8, 101,
       {"Runtime error 101 at", "Readings could not be saved to "}},
      {"cable pulled", true, {"--values", "1.5,2.5", "--fast", "--unplug-at-end"}, "", 0, 1, {"disconnected"}},
      {"cable pulled, no terminal", false, {"--values", "1.5,2.5", "--fast", "--unplug-at-end"}, "\n10\nn\n", 0, 1,
       {"disconnected"}},
      {"a count that is not a number, no terminal", false, {"--values", "1.5"}, "\nten\nn\n", 0, 106,
       {"Runtime error 106 at"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Logger logger(c.logger);
    Options options = c.with_terminal ? e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()})
                                      : WithoutTerminal(logger, c.answers);
    options.standard_output = Options::Output::kFile;
    options.output_file = folder.File("readings.txt");
    options.file_size_limit = c.file_size_limit;
    PtySession live(options);
    if (c.with_terminal) Answer(live, "", "40", "n");
    EXPECT_EQ(live.WaitForExit().code, c.code) << live.Output();
    const std::string readings = folder.Read("readings.txt");
    for (const std::string& message : c.says) {
      EXPECT_NE(live.Output().find(message), std::string::npos) << "not on the terminal: " << message;
      EXPECT_EQ(readings.find(message), std::string::npos) << "in the reading data: " << message;
    }
    // Whatever else it holds, the data ends in whole reading lines.
    EXPECT_EQ(readings.size() % 8, 0u) << readings;
  }
}

}  // namespace
