/*
 * End-to-end tests of the dumplog program, run in a pseudo-terminal against a simulated
 * datalogger. Each test starts a Logger with the records it should hold and how its button is
 * pressed, then starts dumplog with that logger's device as --port. The test answers the filename
 * and scale questions, then checks the exit code, the screen after the button prompt and the bytes
 * in the output file. Answer must run before AfterButton is meaningful, because AfterButton cuts
 * the output at the button line.
 */
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;
using Options = PtySession::Options;

// The line printed once both questions are answered; AfterButton uses it to find where the dump's
// own output starts.
constexpr char kButtonLine[] = "\r\n***** Press button on datalogger to start dump *****\r\n";

// Google Test builds a new fixture for each test, so every test gets its own scratch folder. Tests
// that loop reuse the one folder across their cases.
class DumplogTest : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;

  // Answers the dialogue in order: filename, then y or n to the Fahrenheit question, then waits
  // for the button prompt. Each step waits for its prompt before typing, so no keys arrive early.
  static void Answer(PtySession& dump, const std::string& name, const std::string& scale) {
    // The banner's second line names the device in use when it is not the default one.
    E2E_WAIT(dump, "***** Read data saved in temperature datalogger *****\r\n"
                   "   ***** connect datalogger to ");
    // The device name printed between these two waits varies, so only the text around it is
    // matched.
    E2E_WAIT(dump, " *****\r\n\r\nInput Filename: ");
    dump.Send(name + "\r");
    E2E_WAIT(dump, "Change to degrees F? (y/n)");
    dump.Send(scale + "\r");
    E2E_WAIT(dump, kButtonLine);
  }

  PtySession Start(const e2e::Logger& logger) {
    // The program is pointed at the simulator's pseudo-terminal through --port and runs in the
    // scratch folder.
    return PtySession(e2e::Program(DUMPLOG_PATH, folder, {"--port", logger.device()}));
  }

  // What the screen shows after the button line.
  static std::string AfterButton(PtySession& dump) {
    // Output holds everything printed so far, banner and prompts included.
    const std::string output = dump.Output();
    const std::size_t at = output.find(kButtonLine);
    // sizeof counts the closing NUL, so one is subtracted to skip exactly the prompt's characters.
    // If the prompt never appeared, the whole output is returned, so a comparison fails and shows
    // everything.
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
    // A fresh logger is made for each case because each one runs a dump of its own; --press now
    // presses the button at once.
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
  // The last record checks the widest value, -127.5. It fills the whole field, so it runs straight
  // into the separator dash.
  EXPECT_EQ(AfterButton(dump), "    0 -  25.0 Deg C\r\n    1 - -24.5 Deg C\r\n    2 --127.5 Deg C\r\n");
  EXPECT_EQ(folder.Read("out.txt"), "  25.0\r\n -24.5\r\n-127.5\r\n");
}

TEST_F(DumplogTest, AnEmptyMemoryIsNoData) {
  e2e::Logger logger{"--dump", "--records", "", "--press", "now"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  EXPECT_EQ(dump.WaitForExit().code, 0);
  EXPECT_EQ(AfterButton(dump), "No Data\r\n");
  // With no records, the message goes to the screen and the file is left empty.
  EXPECT_EQ(folder.Read("out.txt"), "");
}

TEST_F(DumplogTest, APartialLastRecordHasNoTemperature) {
  e2e::Logger logger{"--dump", "--records", "32000C10 3200", "--press", "now"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  EXPECT_EQ(dump.WaitForExit().code, 0);
  EXPECT_EQ(AfterButton(dump), "    0 -  25.0 Deg C\r\n    1 - no temperature (bad record)\r\n");
  // The record keeps its place in the file, as a line that no reader takes for a temperature.
  EXPECT_EQ(folder.Read("out.txt"), "  25.0\r\n  ----\r\n");
}

TEST_F(DumplogTest, BlocksOfAnySixteenBitCountArriveWhole) {
  for (const int records : {2048, 5000}) {
    // --curve-records generates the given number of records; --fast sends them quicker so the
    // larger count finishes within the wait.
    e2e::Logger logger{"--dump", "--curve-records", std::to_string(records), "--press", "now", "--fast"};
    PtySession dump = Start(logger);
    Answer(dump, "out.txt", "n");
    const std::string last = std::to_string(records - 1) + " - ";
    // Waiting for the index of the last record, such as "4999 - ", makes sure every record was
    // shown. The count is printed on failure to tell the two cases apart.
    ASSERT_TRUE(dump.WaitFor(last, std::chrono::seconds(60))) << records;
    EXPECT_EQ(dump.WaitForExit().code, 0);
    // Each record is 8 bytes in the file, as in "  25.0\r\n", so 5000 records give 40000 bytes.
    EXPECT_EQ(folder.Read("out.txt").size(), static_cast<std::size_t>(records) * 8);
    // The progress text must not remain after the button line once the records are printed.
    EXPECT_EQ(AfterButton(dump).find("Receiving"), std::string::npos) << "progress left on the screen";
  }
}

TEST_F(DumplogTest, ALongTransferShowsProgressAndLeavesNoTraceOfIt) {
  // 100 records travel as 400 bytes on the line, 4 per record, which is the total the progress
  // line names.
  e2e::Logger logger{"--dump", "--curve-records", "100", "--press", "now"};  // 0.8 s at the line's rate
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  E2E_WAIT(dump, " of 400 bytes");
  EXPECT_EQ(dump.WaitForExit().code, 0);
  const std::string shown = AfterButton(dump);
  // A carriage return followed by the ANSI erase-to-end-of-line sequence clears the progress line
  // in place.
  const std::string erase = "\r\x1b[K";
  const std::size_t last_erase = shown.rfind(erase);
  ASSERT_NE(last_erase, std::string::npos);
  // The first record must come right after the final erasure, so no progress text sits between
  // them.
  EXPECT_EQ(shown.substr(last_erase + erase.size(), 5), "    0");  // the records follow the erasure
  EXPECT_EQ(folder.Read("out.txt").size(), 100u * 8);
}

TEST_F(DumplogTest, AKeyWhileWaitingAbandonsTheDump) {
  // --press enter keeps the button unpressed until Press() is called, so the program stays at the
  // button prompt.
  e2e::Logger logger{"--dump", "--temps", "25", "--press", "enter"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  // Any key typed at the button prompt abandons the dump, with exit code 1.
  dump.Send("x");
  E2E_WAIT(dump, "Dump abandoned\r\n");
  EXPECT_EQ(dump.WaitForExit().code, 1);
}

TEST_F(DumplogTest, BreakKeyWhileWaitingEndsAtOnce) {
  e2e::Logger logger{"--dump", "--temps", "25", "--press", "enter"};
  PtySession dump = Start(logger);
  const termios before = dump.InitialSettings();
  Answer(dump, "out.txt", "n");
  // Ctrl-C is read as a key here; the program echoes ^C and ends with 255.
  dump.Send("\x03");
  E2E_WAIT(dump, "^C\r\n");
  EXPECT_EQ(dump.WaitForExit().code, 255);
  // The terminal must be back in the mode it had before the program changed it.
  EXPECT_TRUE(testing_support::SameTerminalSettings(before, dump.Settings()));
}

TEST_F(DumplogTest, TheButtonCanBePressedLater) {
  e2e::Logger logger{"--dump", "--temps", "25", "--press", "enter"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  // Press writes a newline to the simulator, which then presses the button; the dump proceeds
  // normally.
  logger.Press();
  EXPECT_EQ(dump.WaitForExit().code, 0);
  EXPECT_EQ(folder.Read("out.txt"), "  25.0\r\n");
}

TEST_F(DumplogTest, ABlockCutShortByAPulledCableWritesNothing) {
  // The simulator drops the line after 50 of the 400 bytes, so the block is incomplete.
  e2e::Logger logger{"--dump", "--curve-records", "100", "--press", "now", "--unplug-after", "50"};
  PtySession dump = Start(logger);
  Answer(dump, "out.txt", "n");
  const ExitStatus status = dump.WaitForExit();
  EXPECT_EQ(status.code, 1);
  EXPECT_THAT(dump.Output(), ::testing::HasSubstr("was disconnected: the dump of 400 bytes was cut short, "
                                                  "and nothing of it was written\r\n"));
  // Nothing of a partial block reaches the file.
  EXPECT_EQ(folder.Read("out.txt"), "");
}

TEST_F(DumplogTest, CantOpenComesBeforeTheScaleQuestion) {
  e2e::Logger logger{"--dump", "--temps", "25"};
  PtySession dump = Start(logger);
  E2E_WAIT(dump, "Input Filename: ");
  // A path inside a missing folder cannot be created, so the failure shows up right after the name
  // is typed.
  dump.Send("no/such/folder.txt\r");
  E2E_WAIT(dump, "Can't open no/such/folder.txt\r\n");
  EXPECT_EQ(dump.WaitForExit().code, 1);
  // The Fahrenheit question must never have been asked.
  EXPECT_EQ(dump.Output().find("degrees F"), std::string::npos);
}

// An existing reading file named in the dialogue keeps every byte until the first record is
// written: a run that ends before that leaves it exactly as it was.
TEST_F(DumplogTest, AnExistingFileKeepsEveryByteWhenNoRecordIsWritten) {
  // The old content is not valid readings, so a partial rewrite or an appended tail would make the
  // comparison fail.
  const std::string old_bytes = "  11.1\r\n  22.2\r\nnot even readings\x1a tail";
  struct Case {
    const char* name;
    std::vector<std::string> logger;
    // After the name is answered: the rest of the run, to its end.
    std::function<void(PtySession&, e2e::Logger&)> rest;
    int code;
    // Text that must appear in the output. An empty text is found at position 0, so the SIGTERM
    // case checks only the exit code and the file.
    const char* says;
  } cases[] = {
      {"no data", {"--dump", "--records", "", "--press", "now"},
       [](PtySession& dump, e2e::Logger&) {
         E2E_WAIT(dump, "(y/n)");
         dump.Send("n\r");
       },
       0, "No Data\r\n"},
      {"dump abandoned", {"--dump", "--temps", "25", "--press", "enter"},
       [](PtySession& dump, e2e::Logger&) {
         E2E_WAIT(dump, "(y/n)");
         dump.Send("n\r");
         E2E_WAIT(dump, kButtonLine);
         dump.Send("x");
       },
       1, "Dump abandoned\r\n"},
      {"Ctrl-C waiting for the button", {"--dump", "--temps", "25", "--press", "enter"},
       [](PtySession& dump, e2e::Logger&) {
         E2E_WAIT(dump, "(y/n)");
         dump.Send("n\r");
         E2E_WAIT(dump, kButtonLine);
         dump.Send("\x03");
       },
       255, "^C\r\n"},
      {"SIGTERM waiting for the button", {"--dump", "--temps", "25", "--press", "enter"},
       [](PtySession& dump, e2e::Logger&) {
         E2E_WAIT(dump, "(y/n)");
         dump.Send("n\r");
         E2E_WAIT(dump, kButtonLine);
         // A signal sent to the process, not a key typed at the terminal.
         dump.Signal(SIGTERM);
       },
       128 + SIGTERM, ""},
      {"Ctrl-C at the next question", {"--dump", "--temps", "25"},
       [](PtySession& dump, e2e::Logger&) {
         E2E_WAIT(dump, "(y/n)");
         dump.Send("\x03");
       },
       255, "^C\r\n"},
      {"the block cut short by a pulled cable",
       {"--dump", "--curve-records", "100", "--press", "now", "--unplug-after", "50"},
       [](PtySession& dump, e2e::Logger&) {
         E2E_WAIT(dump, "(y/n)");
         dump.Send("n\r");
       },
       1, "was disconnected"},
      {"the port cannot be opened", {"--dump", "--temps", "25", "--press", "now"},
       [this](PtySession& dump, e2e::Logger&) {
         E2E_WAIT(dump, "(y/n)");
         // The port's name goes away before the port is opened. Not by unplugging: the system
         // would give the freed device number to the next pseudo-terminal, maybe another test's.
         ASSERT_EQ(::unlink(folder.File("port").c_str()), 0);
         dump.Send("n\r");
       },
       1, "serial port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old file is written again for each case, so a case that broke it cannot hide the next
    // one's result.
    folder.Write("old.txt", old_bytes);
    e2e::Logger logger(c.logger);
    ::unlink(folder.File("port").c_str());
    // The program reaches the device through this link, so one case can take the port's name away.
    ASSERT_EQ(::symlink(logger.device().c_str(), folder.File("port").c_str()), 0);
    PtySession dump(e2e::Program(DUMPLOG_PATH, folder, {"--port", folder.File("port")}));
    E2E_WAIT(dump, "Input Filename: ");
    dump.Send("old.txt\r");
    // The E2E_WAIT assertions inside rest only return from the lambda; this turns their failure
    // into a failure of the test.
    ASSERT_NO_FATAL_FAILURE(c.rest(dump, logger));
    EXPECT_EQ(dump.WaitForExit().code, c.code) << dump.Output();
    EXPECT_NE(dump.Output().find(c.says), std::string::npos) << dump.Output();
    EXPECT_EQ(folder.Read("old.txt"), old_bytes);
  }
}

TEST_F(DumplogTest, TheRecordsReplaceAnExistingFileWholly) {
  folder.Write("old.txt", "  11.1\r\n  22.2\r\n  33.3\r\n  44.4\r\n");
  e2e::Logger logger{"--dump", "--temps", "25", "--press", "now"};
  PtySession dump = Start(logger);
  Answer(dump, "old.txt", "n");
  EXPECT_EQ(dump.WaitForExit().code, 0);
  EXPECT_EQ(folder.Read("old.txt"), "  25.0\r\n");
}

// A new name is created when it is answered, so that "Can't open" is still said at that moment.
TEST_F(DumplogTest, ANewFileIsCreatedWhenItsNameIsAnswered) {
  e2e::Logger logger{"--dump", "--temps", "25"};
  PtySession dump = Start(logger);
  E2E_WAIT(dump, "Input Filename: ");
  dump.Send("new.txt\r");
  E2E_WAIT(dump, "(y/n)");
  // Zeroed so the size check below does not read garbage if stat fails.
  struct stat status {};
  EXPECT_EQ(::stat(folder.File("new.txt").c_str(), &status), 0) << "not created at the question";
  // The file exists but is still empty while the scale question waits.
  EXPECT_EQ(status.st_size, 0);
  // Ctrl-C at the question ends the run without writing a record.
  dump.Send("\x03");
  EXPECT_EQ(dump.WaitForExit().code, 255);
}

// With an empty name the records go to standard output; when that is a file, no message may go
// into it: every message goes to the terminal, or to standard error without one.
TEST_F(DumplogTest, MessagesNeverGoIntoRecordsOnStandardOutput) {
  for (const bool with_terminal : {true, false}) {
    SCOPED_TRACE(with_terminal ? "terminal" : "no terminal");
    e2e::Logger logger{"--dump", "--curve-records", "100", "--press", "now", "--unplug-after", "50"};
    Options options = e2e::Program(DUMPLOG_PATH, folder, {"--port", logger.device()});
    if (!with_terminal) {
      options.terminal = Options::Terminal::kNone;
      options.standard_input = Options::Input::kFile;
      // An empty line gives the empty name, so records go to standard output, and then n answers
      // the scale question.
      options.input_file = folder.Write("answers.txt", "\nn\n");
    }
    options.standard_output = Options::Output::kFile;
    options.output_file = folder.File("records.txt");
    PtySession dump(options);
    // Without a terminal the answers come from the file, so there is no dialogue to drive.
    if (with_terminal) Answer(dump, "", "n");
    EXPECT_EQ(dump.WaitForExit().code, 1);
    EXPECT_NE(dump.Output().find("was disconnected"), std::string::npos) << dump.Output();
    const std::string records = folder.Read("records.txt");
    // The disconnect message must be in the terminal or error output, never among the records.
    EXPECT_EQ(records.find("disconnected"), std::string::npos) << records;
    // Only whole 8-byte record lines may be written, even though the dump was cut short.
    EXPECT_EQ(records.size() % 8, 0u) << records;
  }
}

}  // namespace
