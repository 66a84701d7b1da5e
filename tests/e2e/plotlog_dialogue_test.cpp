#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::PtySession;
using testing_support::SameTerminalSettings;

class PlotlogTest : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;
  std::string Readings(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "  2" + std::to_string(i % 10) + ".5\r\n";
    return bytes;
  }
};

TEST_F(PlotlogTest, AsksItsQuestionsAndReportsBadLines) {
  folder.Write("data.txt", "  21.5\r\nabc\r\n  22.5\r\n\r\n  23.0");
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  const termios before = plot.InitialSettings();
  E2E_WAIT(plot, "***** Display graph of data one piece per line *****\r\n\r\nInput Filename: ");
  plot.Send("data.txt\r");
  E2E_WAIT(plot, "data.txt\r\nInterval in minutes, (not seconds), y/n?");
  plot.Send("n\r");
  E2E_WAIT(plot, "Seconds between data points: ");
  plot.Send("5\r");
  E2E_WAIT(plot, "Error in data2\r\nError in data4\r\n");
  const testing_support::ExitStatus status = plot.WaitForExit();
  EXPECT_TRUE(status.exited);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(plot.Output().find("Error in data1"), std::string::npos);
  EXPECT_TRUE(SameTerminalSettings(before, plot.Settings()));
}

TEST_F(PlotlogTest, MinutesAnswerAndAnEmptyAnswerThatSwallowsTheNextLine) {
  folder.Write("data.txt", Readings(3));
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  E2E_WAIT(plot, "Input Filename: ");
  plot.Send("data.txt\r");
  E2E_WAIT(plot, "y/n?");
  plot.Send("Yes\r");
  E2E_WAIT(plot, "Minutes between data points: ");
  plot.Send("\r");  // passed over: a number is still awaited
  plot.Send("  $1F  trailing\r");
  EXPECT_EQ(plot.WaitForExit().code, 0);

  PtySession seconds(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  E2E_WAIT(seconds, "Input Filename: ");
  seconds.Send("data.txt\r");
  E2E_WAIT(seconds, "y/n?");
  seconds.Send("\r");
  seconds.Send("y this line is dropped\r");  // the empty answer's skip takes this whole line
  E2E_WAIT(seconds, "Seconds between data points: ");
  seconds.Send("7\r");
  EXPECT_EQ(seconds.WaitForExit().code, 0);
}

TEST_F(PlotlogTest, CantOpenEndsWithTheNameAndExitOne) {
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder));
  const termios before = plot.InitialSettings();
  E2E_WAIT(plot, "Input Filename: ");
  plot.Send("no such file\r");
  E2E_WAIT(plot, "Can't open no such file\r\n");
  const testing_support::ExitStatus status = plot.WaitForExit();
  EXPECT_EQ(status.code, 1);
  EXPECT_EQ(plot.Output().find("Interval"), std::string::npos);
  EXPECT_TRUE(SameTerminalSettings(before, plot.Settings()));
}

TEST_F(PlotlogTest, ANameThatIsAFolderCannotBeOpened) {
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder));
  E2E_WAIT(plot, "Input Filename: ");
  plot.Send(".\r");
  E2E_WAIT(plot, "Can't open .\r\n");
  EXPECT_EQ(plot.WaitForExit().code, 1);
}

TEST_F(PlotlogTest, AnIntervalThatIsNotANumberIsRuntimeError106) {
  folder.Write("data.txt", Readings(3));
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder));
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "data.txt", "4x"));
  const testing_support::ExitStatus status = plot.WaitForExit();
  EXPECT_EQ(status.code, 106);
  EXPECT_THAT(plot.Output(), ::testing::ContainsRegex("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
}

TEST_F(PlotlogTest, BreakKeyAtAPromptEndsWithCaretC) {
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder));
  const termios before = plot.InitialSettings();
  E2E_WAIT(plot, "Input Filename: ");
  plot.Send("half typed");
  E2E_WAIT(plot, "half typed");
  plot.Send("\x03");
  E2E_WAIT(plot, "^C\r\n");
  const testing_support::ExitStatus status = plot.WaitForExit();
  EXPECT_TRUE(status.exited);
  EXPECT_EQ(status.code, 255);
  EXPECT_TRUE(SameTerminalSettings(before, plot.Settings()));
}

TEST_F(PlotlogTest, TerminationSignalsEndWith128PlusTheirNumber) {
  for (const int number : {SIGTERM, SIGHUP}) {
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder));
    const termios before = plot.InitialSettings();
    E2E_WAIT(plot, "Input Filename: ");
    plot.Signal(number);
    const testing_support::ExitStatus status = plot.WaitForExit();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 128 + number);
    EXPECT_TRUE(SameTerminalSettings(before, plot.Settings()));
  }
}

TEST_F(PlotlogTest, UnplottableFilesAreRefusedWithOneLine) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty.txt", "", "No readings in empty.txt\r\n"},
      {"big.txt", Readings(601), "Too many readings in big.txt: 601, at most 600\r\n"},
      {"huge.txt", "1E38\r\n-1E38\r\n", "Readings in huge.txt are too large to draw\r\n"},
  };
  for (const Case& c : cases) {
    folder.Write(c.name, c.bytes);
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder));
    ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, std::string(c.name), "5"));
    E2E_WAIT(plot, c.message);
    EXPECT_EQ(plot.WaitForExit().code, 1) << c.name;
  }
}

TEST_F(PlotlogTest, TheKeyThatEndsTheGraphStaysQueued) {
  folder.Write("data.txt", Readings(20));
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "text", "--png", "graph.png"}));
  const termios before = plot.InitialSettings();
  E2E_WAIT(plot, "Input Filename: ");
  plot.Send("data.txt\r");
  E2E_WAIT(plot, "y/n?");
  plot.Send("n\r");
  E2E_WAIT(plot, "Seconds between data points: ");
  const std::size_t mark = plot.Output().size();
  plot.Send("5\r");
  E2E_WAIT(plot, "\x1b[?1049h");
  ASSERT_TRUE(plot.WaitFor("seconds", std::chrono::seconds(10), mark)) << plot.Output();
  plot.Send("q");
  const testing_support::ExitStatus status = plot.WaitForExit();
  EXPECT_EQ(status.code, 0);
  EXPECT_NE(plot.Output().find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(plot.UnreadInput(), 1);
  EXPECT_TRUE(SameTerminalSettings(before, plot.Settings()));
  EXPECT_EQ(folder.Read("graph.png").substr(1, 3), "PNG");
}

TEST_F(PlotlogTest, BreakKeyWhileTheGraphIsShownEndsWith255) {
  folder.Write("data.txt", Readings(5));
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "text"}));
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "data.txt", "5"));
  E2E_WAIT(plot, "\x1b[?1049h");
  plot.Send("\x03");
  const testing_support::ExitStatus status = plot.WaitForExit();
  EXPECT_EQ(status.code, 255);
  const std::string output = plot.Output();
  EXPECT_LT(output.find("\x1b[?1049l"), std::string::npos);
}

TEST_F(PlotlogTest, ReadsStandardInputForAnEmptyName) {
  // An empty name reads the readings from standard input, here the same terminal as the
  // dialogue: the answers come first, then the readings.
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "", "5"));
  // The readings are typed on the same terminal; Ctrl-Z ends them as it ends a file.
  plot.Send("21.5\r22.5\r\x1a");
  EXPECT_EQ(plot.WaitForExit().code, 0) << plot.Output();
}

TEST_F(PlotlogTest, CommandLineUsage) {
  struct Case {
    std::initializer_list<std::string> arguments;
    int code;
    const char* text;
  } cases[] = {
      {{"--help"}, 0, "Usage: plotlog"},
      {{"--version"}, 0, "plotlog "},
      {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
      {{"--display", "hologram"}, 2, "unknown display 'hologram'"},
      {{"file.txt"}, 2, "unexpected 'file.txt'"},
  };
  for (const Case& c : cases) {
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder, c.arguments));
    const testing_support::ExitStatus status = plot.WaitForExit();
    EXPECT_EQ(status.code, c.code);
    EXPECT_NE(plot.Output().find(c.text), std::string::npos) << plot.Output();
  }
}

}  // namespace

namespace {

bool SettingsBecome(const PtySession& session, const termios& wanted, bool equal) {
  for (int i = 0; i < 200; ++i) {
    if (SameTerminalSettings(session.Settings(), wanted) == equal) return true;
    ::poll(nullptr, 0, 10);
  }
  return false;
}

TEST_F(PlotlogTest, AStopFromOutsideGivesTheTerminalBackUntilContinued) {
  folder.Write("data.txt", "  21.5\r\n");
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  const termios before = plot.InitialSettings();
  E2E_WAIT(plot, "Input Filename: ");
  ASSERT_FALSE(SameTerminalSettings(before, plot.Settings()));  // raw keys while it runs
  plot.Signal(SIGTSTP);
  EXPECT_TRUE(SettingsBecome(plot, before, true)) << "not restored while stopped";
  plot.Signal(SIGCONT);
  EXPECT_TRUE(SettingsBecome(plot, before, false)) << "raw keys not taken back";
  plot.Send("data.txt\r");
  E2E_WAIT(plot, "y/n?");
  plot.Send("n\r");
  E2E_WAIT(plot, "points: ");
  plot.Send("5\r");
  EXPECT_EQ(plot.WaitForExit().code, 0);
}

TEST_F(PlotlogTest, ACrashStillGivesTheTerminalBack) {
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder));
  const termios before = plot.InitialSettings();
  E2E_WAIT(plot, "Input Filename: ");
  plot.Signal(SIGSEGV);
  const testing_support::ExitStatus status = plot.WaitForExit();
  EXPECT_FALSE(status.exited);
  EXPECT_EQ(status.code, SIGSEGV);
  EXPECT_TRUE(SameTerminalSettings(before, plot.Settings()));
}

}  // namespace

namespace {

// plotlog with no terminal at all: the dialogue falls back to standard input and output.
struct PipedRun {
  int code = -1;
  std::string output;
};

PipedRun RunWithoutTerminal(const e2e::ScratchFolder& folder, const std::string& input) {
  const std::string script = "cd '" + folder.path() + "' && printf '" + input + "' | setsid -w '" +
                             std::string(PLOTLOG_PATH) + "' --display none 2>&1";
  PipedRun run;
  FILE* pipe = ::popen(script.c_str(), "r");
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST_F(PlotlogTest, AnswersFromAFileEndTheirLinesWithCrLfOrLf) {
  folder.Write("data.txt", "  21.5\r\n  22.5\r\n");
  for (const char* answers : {"data.txt\\r\\ny\\r\\n15\\r\\n", "data.txt\\ny\\n15\\n"}) {
    const PipedRun run = RunWithoutTerminal(folder, answers);
    EXPECT_EQ(run.code, 0) << answers << "\n" << run.output;
    EXPECT_NE(run.output.find("Minutes between data points: 15"), std::string::npos) << answers << run.output;
  }
}

}  // namespace
