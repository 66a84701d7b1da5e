#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

TEST_F(PlotlogTest, MinutesAnswerAndAnEmptyAnswerMeaningSeconds) {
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
  seconds.Send("\r");  // no, at once: no further line is taken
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

// On a terminal the question is asked again; answers from a file cannot correct themselves and
// end with runtime error 106 (AnIntervalFromAFileThatIsNotANumberIsRuntimeError106).
TEST_F(PlotlogTest, AnIntervalThatIsNotANumberIsAskedAgain) {
  folder.Write("data.txt", Readings(3));
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "data.txt", "4x"));
  E2E_WAIT(plot, "4x\r\nPlease type a whole number.\r\nSeconds between data points: ");
  plot.Send("4\r");
  EXPECT_EQ(plot.WaitForExit().code, 0);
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

TEST_F(PlotlogTest, AnIntervalFromAFileThatIsNotANumberIsRuntimeError106) {
  folder.Write("data.txt", "  21.5\r\n");
  const PipedRun run = RunWithoutTerminal(folder, "data.txt\\nn\\n4x\\n");
  EXPECT_EQ(run.code, 106) << run.output;
  EXPECT_THAT(run.output, ::testing::ContainsRegex("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\."));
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

namespace {

// The pictures the unit tests keep as files, beside this folder's sources.
std::string Golden(const char* name) {
  return testing_support::ScratchFolder::ReadPath(
      (std::filesystem::path(__FILE__).parent_path().parent_path() / "plotlog" / "golden" / name).string());
}

// The readings of the golden pictures, as a reading file holds them; the lines named in `bad`
// (from 1) are not readings.
std::string SmoothCurveFile(std::initializer_list<int> bad = {}) {
  std::string bytes;
  for (int k = 0; k < 50; ++k) {
    char line[16];
    std::snprintf(line, sizeof line, "%6.1f\r\n", std::round((20.0 + 6.0 * std::sin(k * 0.15) + k * 0.05) * 10.0) / 10.0);
    bytes += std::find(bad.begin(), bad.end(), k + 1) != bad.end() ? std::string("   ERR\r\n") : std::string(line);
  }
  return bytes;
}

std::vector<std::string> FolderEntries(const e2e::ScratchFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The value axis tells the truth by default (a tick where a reading of its value is drawn), and
// lines that are not readings break the data line; --classic draws the classic DOS picture.
TEST_F(PlotlogTest, TheGraphIsTheGoldenPictureInEitherStyle) {
  struct Case {
    std::string readings;
    std::initializer_list<std::string> options;
    const char* golden;
  } cases[] = {
      {SmoothCurveFile(), {"--classic", "--display", "none", "--png", "graph.png"}, "smooth_curve_50.png"},
      {SmoothCurveFile({20, 21, 23}), {"--display", "none", "--png", "graph.png"}, "true_axis_gaps_50.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    folder.Write("curve.txt", c.readings);
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder, c.options));
    E2E_WAIT(plot, "Input Filename: ");
    plot.Send("curve.txt\r");
    E2E_WAIT(plot, "y/n?");
    plot.Send("y\r");
    E2E_WAIT(plot, "Minutes between data points: ");
    plot.Send("2\r");
    EXPECT_EQ(plot.WaitForExit().code, 0) << plot.Output();
    const std::string golden = Golden(c.golden);
    ASSERT_FALSE(golden.empty()) << c.golden;
    EXPECT_TRUE(folder.Read("graph.png") == golden) << "the picture differs from " << c.golden;
  }
}

// A line that is not a reading is named on the text screen while the file is loaded, and again
// once the graph has closed, so that the message is still there after the program (a display
// that takes the whole terminal may cover it).
TEST_F(PlotlogTest, LinesThatAreNotReadingsAreNamedAgainAfterTheGraph) {
  folder.Write("data.txt", "  21.5\r\nERR\r\n  22.5\r\n\r\n  23.0\r\n");
  struct Case {
    std::initializer_list<std::string> options;
    const char* note;
  } cases[] = {
      {{"--display", "text"}, "Error in data: lines 2 and 4 are not readings; they are not drawn.\r\n"},
      {{"--display", "text", "--classic"}, "Error in data: lines 2 and 4 are not readings; they are drawn as 0.\r\n"},
  };
  for (const Case& c : cases) {
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder, c.options));
    ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "data.txt", "5"));
    E2E_WAIT(plot, "Error in data2\r\nError in data4\r\n");
    E2E_WAIT(plot, "\x1b[?1049h");
    ASSERT_TRUE(plot.WaitFor("seconds")) << plot.Output();
    plot.Send("q");
    EXPECT_EQ(plot.WaitForExit().code, 0);
    const std::string output = plot.Output();
    const std::size_t graph_closed = output.find("\x1b[?1049l");
    ASSERT_NE(graph_closed, std::string::npos);
    EXPECT_NE(output.find(c.note, graph_closed), std::string::npos) << output.substr(graph_closed);
  }
}

TEST_F(PlotlogTest, AFileWithNoReadingIsRefusedLikeAnEmptyOne) {
  folder.Write("bad.txt", "ERR\r\n\r\nxyz\r\n");
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "bad.txt", "5"));
  E2E_WAIT(plot, "Error in data1\r\nError in data2\r\nError in data3\r\n");
  E2E_WAIT(plot, "No readings in bad.txt: none of its 3 lines is a number\r\n");
  EXPECT_EQ(plot.WaitForExit().code, 1);

  // The classic style draws their 0s.
  PtySession classic(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none", "--classic"}));
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(classic, "bad.txt", "5"));
  EXPECT_EQ(classic.WaitForExit().code, 0) << classic.Output();
}

// A file made on a system whose lines end in a line feed alone is read line by line, as the
// same readings with CR LF (and with CR alone) are.
TEST_F(PlotlogTest, LineFeedFilesReadLineByLine) {
  const std::pair<const char*, const char*> files[] = {
      {"crlf.txt", "  21.5\r\n  22.5\r\n  20.0\r\n"},
      {"lf.txt", "  21.5\n  22.5\n  20.0\n"},
      {"cr.txt", "  21.5\r  22.5\r  20.0\r"},
  };
  std::vector<std::string> pictures;
  for (const auto& [name, bytes] : files) {
    folder.Write(name, bytes);
    const std::string picture = std::string(name) + ".png";
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none", "--png", picture}));
    ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, name, "5"));
    EXPECT_EQ(plot.WaitForExit().code, 0) << name;
    EXPECT_EQ(plot.Output().find("Error in data"), std::string::npos) << name << "\n" << plot.Output();
    pictures.push_back(folder.Read(picture));
  }
  EXPECT_FALSE(pictures[0].empty());
  EXPECT_TRUE(pictures[1] == pictures[0]) << "the line-feed file draws another graph";
  EXPECT_TRUE(pictures[2] == pictures[0]) << "the carriage-return file draws another graph";
}

// A terminal on a slow link answers the graphics queries after plotlog stopped waiting (here:
// not before the graph is shown). The answers are dropped; the graph stays until a real key,
// and that key is left queued for the shell.
TEST_F(PlotlogTest, LateTerminalAnswersDoNotCloseTheGraph) {
  folder.Write("data.txt", Readings(20));
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder));
  E2E_WAIT(plot, "\x1b[c");  // the queries; nothing answers them in time
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "data.txt", "5"));
  E2E_WAIT(plot, "\x1b[?1049h");  // no terminal graphics, no desktop: the symbol picture
  ASSERT_TRUE(plot.WaitFor("seconds")) << plot.Output();

  plot.Send("\x1b_Gi=4711;ENOTSUPPORTED:no\x1b\\\x1b[4;480;640t\x1b[6;16;8t\x1b[?62;4c");
  // A new size makes the graph draw itself again, which it can only do while it is shown.
  const std::size_t mark = plot.Output().size();
  plot.Resize(100, 30);
  ASSERT_TRUE(plot.WaitFor("seconds", std::chrono::seconds(10), mark)) << plot.Output().substr(mark);
  EXPECT_EQ(plot.Output().find("\x1b[?1049l"), std::string::npos) << "the late answer closed the graph";

  plot.Send("q");
  const testing_support::ExitStatus status = plot.WaitForExit();
  EXPECT_EQ(status.code, 0);
  EXPECT_NE(plot.Output().find("\x1b[?1049l"), std::string::npos);
  // The key was read to tell it from an answer and typed back into the terminal; a system that
  // forbids that to anybody but root keeps it from the shell.
  const bool can_type_back = ::geteuid() == 0 || testing_support::ScratchFolder::ReadPath("/proc/sys/dev/tty/legacy_tiocsti") != "0\n";
  if (can_type_back) {
    EXPECT_EQ(plot.UnreadInput(), 1) << "the answers or the key are not where they belong";
  }
}

// --png naming the reading file itself (by any path or link) would replace the readings with the
// picture: refused as soon as the name is known, the readings untouched.
TEST_F(PlotlogTest, APictureOverTheReadingsIsRefused) {
  const std::string readings = Readings(5);
  folder.Write("data.txt", readings);
  std::filesystem::create_symlink("data.txt", folder.File("link.txt"));
  std::filesystem::create_hard_link(folder.File("data.txt"), folder.File("hard.txt"));
  const std::pair<const char*, const char*> cases[] = {
      {"data.txt", "data.txt"},
      {"./data.txt", "data.txt"},
      {"data.txt", "./data.txt"},
      {"link.txt", "data.txt"},
      {"data.txt", "link.txt"},
      {"hard.txt", "data.txt"},
  };
  for (const auto& [picture, name] : cases) {
    SCOPED_TRACE(std::string(picture) + " over " + name);
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none", "--png", picture}));
    E2E_WAIT(plot, "Input Filename: ");
    plot.Send(std::string(name) + "\r");
    E2E_WAIT(plot, std::string("--png ") + picture + " is the reading file " + name +
                       ": the picture would replace the readings\r\n");
    EXPECT_EQ(plot.WaitForExit().code, 2);
    EXPECT_EQ(plot.Output().find("Interval"), std::string::npos);
    EXPECT_EQ(folder.Read("data.txt"), readings);
  }
}

// The picture is written beside its name and renamed over it only when whole: a write that fails
// half-way (here a file size limit, as a full disk) leaves the earlier picture as it was and no
// other file behind.
TEST_F(PlotlogTest, AFailedPictureLeavesTheEarlierOne) {
  folder.Write("data.txt", Readings(20));
  folder.Write("graph.png", "the earlier picture");
  auto options = e2e::Program(PLOTLOG_PATH, folder, {"--display", "none", "--png", "graph.png"});
  options.file_size_limit = 1000;
  PtySession plot(options);
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "data.txt", "5"));
  E2E_WAIT(plot, "Can't write the picture to graph.png: File too large\r\n");
  EXPECT_EQ(plot.WaitForExit().code, 1);
  EXPECT_EQ(folder.Read("graph.png"), "the earlier picture");
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"data.txt", "graph.png"}));

  PtySession again(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none", "--png", "graph.png"}));
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(again, "data.txt", "5"));
  EXPECT_EQ(again.WaitForExit().code, 0);
  EXPECT_EQ(folder.Read("graph.png").substr(1, 3), "PNG");
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"data.txt", "graph.png"}));
}

// A sixel terminal narrower than the picture (80 x 30 cells of 6 x 13 pixels) gets the largest
// picture that fits, 480 x 360, and a line saying how to see it whole.
TEST_F(PlotlogTest, ANarrowSixelTerminalGetsTheLargestPictureAndAHint) {
  folder.Write("data.txt", Readings(20));
  auto options = e2e::Program(PLOTLOG_PATH, folder, {"--display", "sixel"});
  options.columns = 80;
  options.rows = 30;
  PtySession plot(options);
  E2E_WAIT(plot, "\x1b[c");
  plot.Send("\x1b[6;13;6t\x1b[?63;1;2;4;6;9;15;22c");
  ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "data.txt", "5"));
  E2E_WAIT(plot, "\x1bP0;1;0q\"1;1;480;360");
  E2E_WAIT(plot, "\x1b[30;1HShrunk to fit: a larger terminal or --display window shows it whole");
  plot.Send("q");
  EXPECT_EQ(plot.WaitForExit().code, 0);
}

}  // namespace

namespace {

// Files of any length: the answers given as options, the graph saved and shown nowhere.
class PlotlogLongFileTest : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;

  // Lines `first` to `last` (from 1) of one long file: a slow wave with a one-line spike at
  // line 777 and a line that is not a reading at line 900, so that a slice of it is the same
  // readings as the whole file's lines.
  static std::string Lines(int first, int last) {
    std::string bytes;
    for (int k = first; k <= last; ++k) {
      char line[16];
      std::snprintf(line, sizeof line, "%6.1f\r\n", k == 777 ? 95.0 : 20.0 + 5.0 * std::sin(k / 150.0));
      bytes += k == 900 ? std::string("   ERR\r\n") : std::string(line);
    }
    return bytes;
  }

  testing_support::ExitStatus Draw(const std::string& input, std::initializer_list<std::string> more,
                                   std::string* output = nullptr) {
    std::vector<std::string> arguments{"-i", input, "--interval", "30s", "--display", "none", "--png", "graph.png"};
    arguments.insert(arguments.end(), more);
    PtySession plot(e2e::Program(PLOTLOG_PATH, folder, arguments));
    const testing_support::ExitStatus status = plot.WaitForExit();
    if (output != nullptr) *output = plot.Output();
    return status;
  }
};

// More than 600 readings are drawn as the column envelope, the same picture whether the file is
// named or comes down a pipe (kept in a temporary file meanwhile, which is gone afterwards).
TEST_F(PlotlogLongFileTest, ALongFileIsDrawnTheSameFromANameOrStandardInput) {
  folder.Write("long.txt", Lines(1, 1500));
  std::string output;
  ASSERT_EQ(Draw("long.txt", {}, &output).code, 0) << output;
  EXPECT_NE(output.find("Error in data900\r\n"), std::string::npos) << output;
  const std::string named = folder.Read("graph.png");
  ASSERT_FALSE(named.empty());
  std::filesystem::remove(std::filesystem::path(folder.path()) / "graph.png");

  const std::string spool_folder = (std::filesystem::path(folder.path()) / "tmp").string();
  std::filesystem::create_directory(spool_folder);
  auto options = e2e::Program(PLOTLOG_PATH, folder, {"-i", "-", "--interval", "30s", "--display", "none", "--png", "graph.png"});
  options.environment.push_back("TMPDIR=" + spool_folder);
  options.standard_input = PtySession::Options::Input::kPipe;
  PtySession piped(options);
  piped.WriteInput(Lines(1, 1500));
  piped.CloseInput();
  EXPECT_EQ(piped.WaitForExit().code, 0) << piped.Output();
  EXPECT_TRUE(folder.Read("graph.png") == named) << "standard input drew another picture";
  EXPECT_TRUE(std::filesystem::is_empty(spool_folder)) << "the temporary file was left behind";
}

// A temporary file kept for standard input is removed on an end by a signal too.
TEST_F(PlotlogLongFileTest, TheTemporaryFileGoesOnAnEndByASignal) {
  const std::string spool_folder = (std::filesystem::path(folder.path()) / "tmp").string();
  std::filesystem::create_directory(spool_folder);
  auto options = e2e::Program(PLOTLOG_PATH, folder, {"-i", "-", "--interval", "30s", "--display", "none"});
  options.environment.push_back("TMPDIR=" + spool_folder);
  options.standard_input = PtySession::Options::Input::kPipe;
  PtySession piped(options);
  // The pipe stays open: the program is still counting, with the file made (it is made before
  // the first byte is read, and nothing is written on the terminal then, so its folder is
  // watched, as the terminal's output is, up to the same limit).
  piped.WriteInput("  21.5\r\nabc\r\n");
  E2E_WAIT(piped, "***** Display graph of data one piece per line *****");
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::filesystem::is_empty(spool_folder) && std::chrono::steady_clock::now() < limit) ::usleep(10000);
  ASSERT_FALSE(std::filesystem::is_empty(spool_folder));
  piped.Signal(SIGTERM);
  EXPECT_EQ(piped.WaitForExit().code, 128 + SIGTERM);
  EXPECT_TRUE(std::filesystem::is_empty(spool_folder)) << "the temporary file was left behind";
}

// --range draws those lines only, exactly as a file that held just them: the time axis counts
// from FROM in both layouts, and lines past TO are not read as readings.
TEST_F(PlotlogLongFileTest, ARangeIsDrawnAsAFileOfJustThoseLines) {
  folder.Write("long.txt", Lines(1, 1500));
  const struct {
    int first;
    int last;
  } ranges[] = {{101, 400}, {700, 1400}, {1, 1500}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(std::to_string(r.first) + ":" + std::to_string(r.last));
    folder.Write("slice.txt", Lines(r.first, r.last));
    ASSERT_EQ(Draw("slice.txt", {}).code, 0);
    const std::string slice = folder.Read("graph.png");
    std::string output;
    ASSERT_EQ(Draw("long.txt", {"--range", std::to_string(r.first) + ":" + std::to_string(r.last)}, &output).code, 0);
    EXPECT_TRUE(folder.Read("graph.png") == slice) << "the range drew another picture";
    // Only the drawn lines' errors are reported, by their line in the file.
    EXPECT_EQ(output.find("Error in data900") != std::string::npos, r.first <= 900 && 900 <= r.last) << output;
  }
}

// The lines are counted in one pass and read in another, each with its own buffer of 64 KB: a
// CR LF split between two reads, lines ended by CR alone or LF alone, and a Ctrl-Z that ends the
// file all give the same lines as the CR LF file, in both passes.
TEST_F(PlotlogLongFileTest, LineEndsAcrossReadsCountAsInTheShortFile) {
  const std::string lines = Lines(1, 9000);
  // Every line is 8 bytes: with the first seven ended by LF alone, a CR falls on the last byte
  // of the first read and its LF on the first byte of the next.
  std::string split;
  for (std::size_t at = 0; at < 7 * 8; at += 8) split += lines.substr(at, 6) + "\n";
  split += lines.substr(7 * 8);
  ASSERT_EQ(split.substr(65535, 2), "\r\n");
  std::string mixed;
  for (std::size_t at = 0, k = 0; at < lines.size(); at += 8, ++k) {
    mixed += lines.substr(at, 6) + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r");
  }
  folder.Write("crlf.txt", lines);
  ASSERT_EQ(Draw("crlf.txt", {}).code, 0);
  const std::string expected = folder.Read("graph.png");
  for (const std::string& bytes : {split, mixed, lines + "\x1a  99.9\r\n"}) {
    folder.Write("other.txt", bytes);
    std::string output;
    ASSERT_EQ(Draw("other.txt", {}, &output).code, 0) << output;
    EXPECT_TRUE(folder.Read("graph.png") == expected) << "another picture for " << bytes.substr(0, 16);
  }
}

TEST_F(PlotlogLongFileTest, RangesAndLengthsThatCannotBeDrawnAreRefused) {
  folder.Write("long.txt", Lines(1, 700));
  const struct {
    std::initializer_list<std::string> options;
    int code;
    const char* line;
  } cases[] = {
      {{"--range", "5"}, 2, "--range wants FROM:TO"},
      {{"--range", "0:9"}, 2, "--range FROM is 0"},
      {{"--range", "9:5"}, 2, "--range FROM is above TO"},
      {{"--range", "3:x"}, 2, "--range TO is not a whole number"},
      {{"--range", "701:800"}, 1, "No readings in long.txt: --range starts after the file's last line (700)"},
      {{"--classic"}, 1, "Too many readings in long.txt for --classic: 700, at most 600"},
      {{"--classic", "--range", "101:700"}, 0, ""},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(Draw("long.txt", c.options, &output).code, c.code) << output;
    EXPECT_NE(output.find(c.line), std::string::npos) << output;
  }
}

}  // namespace
