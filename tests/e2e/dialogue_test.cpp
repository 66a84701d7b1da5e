// The dialogue as a person meets it: at a terminal (a pseudo-terminal of the program's own), and
// with no terminal at all (answers from a pipe or a file, as a script gives them).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;
using testing_support::SameTerminalSettings;

// A run with no controlling terminal: standard output and standard error kept apart.
struct PlainRun {
  // Stays -1 when the run was killed at the deadline, and also when pipe2 failed and an empty
  // PlainRun was returned.
  int code = -1;  // -1: did not end in time
  std::string out;
  std::string err;
};

// kPipe writes the answers into a pipe; kFile opens the written stdin.bin, so standard input is a
// regular file.
enum class InputFrom { kPipe, kFile };

class DialogueTest : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;

  // The program in a session of its own (so it has no terminal), standard input from `input`
  // through a pipe or a file, standard output to a file (or the path given, such as /dev/full).
  PlainRun RunWithoutTerminal(const char* program, std::vector<std::string> arguments, const std::string& input,
                              InputFrom from = InputFrom::kPipe, const char* output_path = nullptr) {
    // When output_path is given (such as /dev/full), out stays empty, because that path is not
    // read back.
    const std::string out_path = output_path != nullptr ? std::string(output_path) : folder.File("stdout.bin");
    const std::string err_path = folder.File("stderr.bin");
    const std::string in_path = folder.Write("stdin.bin", input);
    int feed[2] = {-1, -1};
    // With O_CLOEXEC, neither pipe end reaches the program except the read end copied onto
    // standard input by dup2, since the copy does not keep the flag. The program therefore sees
    // end of input once the parent closes its write end.
    if (from == InputFrom::kPipe && ::pipe2(feed, O_CLOEXEC) != 0) return {};
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    // argv points into arguments, which must stay unchanged until execv. arguments[0] is the
    // program path that execv runs.
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // In the child, setsid starts a new session with no controlling terminal. DISPLAY and
    // WAYLAND_DISPLAY are emptied so no window can open.
    if (pid == 0) {
      ::setsid();
      const int in = from == InputFrom::kPipe ? feed[0] : ::open(in_path.c_str(), O_RDONLY);
      const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(in, STDIN_FILENO);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      // Relative names in the answers, such as data.txt, are found in the scratch folder. Exit
      // code 126 marks a failed chdir and 127 a failed exec.
      if (::chdir(folder.path().c_str()) != 0) ::_exit(126);
      ::setenv("DISPLAY", "", 1);
      ::setenv("WAYLAND_DISPLAY", "", 1);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (from == InputFrom::kPipe) {
      ::close(feed[0]);
      // Small enough for the pipe's buffer: written whole before the program reads.
      [[maybe_unused]] const ssize_t put = ::write(feed[1], input.data(), input.size());
      ::close(feed[1]);
    }
    PlainRun run;
    // Polls every 20 ms for up to 20 s. A program still running after that is killed and reaped,
    // and code stays -1.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        // Death by a signal is reported as 128 plus the signal number, as a shell does.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        break;
      }
      ::poll(nullptr, 0, 20);
    }
    if (output_path == nullptr) run.out = folder.Read("stdout.bin");
    run.err = folder.Read("stderr.bin");
    return run;
  }
};

// ---- At a terminal ----

TEST_F(DialogueTest, AnEmptyYesNoAnswerIsNoAndTheDialogueGoesOnAtOnce) {
  // Two readings, each six characters followed by CR LF.
  folder.Write("data.txt", "  21.5\r\n  22.5\r\n");
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  E2E_WAIT(plot, "Input Filename: ");
  plot.Send("data.txt\r");
  E2E_WAIT(plot, "y/n?");
  plot.Send("\r");
  // Seeing the seconds prompt directly after y/n? shows that the empty answer counted as no and
  // nothing else was asked in between.
  E2E_WAIT(plot, "y/n?\r\nSeconds between data points: ");  // seconds: the answer was no
  plot.Send("7\r");
  EXPECT_EQ(plot.WaitForExit().code, 0) << plot.Output();

  e2e::Logger logger{"--values", "25", "--fast"};
  PtySession live(e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()}));
  E2E_WAIT(live, "Input Filename: ");
  live.Send("out.txt\r");
  E2E_WAIT(live, "# readings: ");
  live.Send("1\r");
  E2E_WAIT(live, "Change to degrees F? (y/n)");
  live.Send("\r");
  E2E_WAIT(live, "    1 -  25.0 Deg C time: ");
  EXPECT_EQ(live.WaitForExit().code, 0) << live.Output();
  // Readings are written six characters wide with CR LF, so 25 becomes "  25.0".
  EXPECT_EQ(folder.Read("out.txt"), "  25.0\r\n");
}

TEST_F(DialogueTest, ANumberThatIsNotWholeIsAskedForAgainAtATerminal) {
  folder.Write("data.txt", "  21.5\r\n  22.5\r\n");
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  const termios before = plot.InitialSettings();
  E2E_WAIT(plot, "Input Filename: ");
  plot.Send("data.txt\r");
  E2E_WAIT(plot, "y/n?");
  plot.Send("y\r");
  E2E_WAIT(plot, "Minutes between data points: ");
  // from marks where the next expected echo must begin, so each wrong answer is matched only in
  // output after the previous one.
  std::size_t from = plot.Output().size();
  // Each answer fails in its own way: letters, a fraction, an exponent, and trailing text.
  for (const char* wrong : {"twenty", "20.5", "1e3", "4x"}) {
    plot.Send(std::string(wrong) + "\r");
    ASSERT_TRUE(plot.WaitFor(std::string(wrong) + "\r\nPlease type a whole number.\r\nMinutes between data points: ",
                             std::chrono::seconds(10), from))
        << plot.Output();
    from = plot.Output().size();
  }
  plot.Send("15\r");
  const ExitStatus status = plot.WaitForExit();
  EXPECT_EQ(status.code, 0) << plot.Output();
  // At a terminal, the run must neither end in a runtime error nor leave the terminal settings
  // changed.
  EXPECT_EQ(plot.Output().find("Runtime error"), std::string::npos);
  EXPECT_TRUE(SameTerminalSettings(before, plot.Settings()));

  e2e::Logger logger{"--values", "1.5,2.5", "--fast"};
  PtySession live(e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()}));
  E2E_WAIT(live, "Input Filename: ");
  live.Send("out.txt\r");
  E2E_WAIT(live, "How many readings? # readings: ");
  live.Send("two\r");
  // The whole prompt is repeated, including its "How many readings?" part.
  E2E_WAIT(live, "two\r\nPlease type a whole number.\r\nHow many readings? # readings: ");
  live.Send("2\r");
  E2E_WAIT(live, "Change to degrees F? (y/n)");
  live.Send("n\r");
  EXPECT_EQ(live.WaitForExit().code, 0) << live.Output();
  EXPECT_EQ(folder.Read("out.txt"), "   1.5\r\n   2.5\r\n");
}

TEST_F(DialogueTest, CantOpenIsFollowedByTheSystemsReason) {
  struct Case {
    const char* program;
    const char* name;
    const char* reason;
  } cases[] = {
      {PLOTLOG_PATH, "no such file", "No such file or directory"},
      {PLOTLOG_PATH, ".", "Is a directory"},
      {LIVELOG_PATH, "no/such/folder/x.txt", "No such file or directory"},
      {DUMPLOG_PATH, "no/such/folder/x.txt", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.name);
    auto options = e2e::Program(c.program, folder);
    // /dev/null passes the look at the port; the file is refused before the port is opened.
    if (std::string(c.program) != PLOTLOG_PATH) options.arguments.insert(options.arguments.end(), {"--port", "/dev/null"});
    PtySession session(options);
    E2E_WAIT(session, "Input Filename: ");
    session.Send(std::string(c.name) + "\r");
    // The system's error text for the failed open follows on a line of its own, and the program
    // exits with 1.
    E2E_WAIT(session, "Can't open " + std::string(c.name) + "\r\n" + c.reason + "\r\n");
    EXPECT_EQ(session.WaitForExit().code, 1);
  }
}

TEST_F(DialogueTest, ALongNameIsUsedWholeAndTheEditorStopsAtThePathLimit) {
  ASSERT_EQ(::mkdir(folder.File("greenhouse").c_str(), 0755), 0);
  // A name of over 200 characters in a subfolder must be written whole, with no cut to a shorter
  // length.
  const std::string name = "greenhouse/2024-06-01-bench3-" + std::string(200, 'x') + ".txt";
  e2e::Logger logger{"--values", "21.5", "--fast"};
  PtySession live(e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()}));
  E2E_WAIT(live, "Input Filename: ");
  live.Send(name + "\r");
  E2E_WAIT(live, "# readings: ");
  live.Send("1\r");
  E2E_WAIT(live, "(y/n)");
  live.Send("n\r");
  EXPECT_EQ(live.WaitForExit().code, 0) << live.Output();
  EXPECT_EQ(folder.Read(name), "  21.5\r\n");

  // One more character than a path can hold is refused with the bell; the name is not cut
  // after it was shown.
  const std::string longest(4095, 'y');
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder));
  E2E_WAIT(plot, "Input Filename: ");
  // 4095 characters fill the editor. The z is refused with the bell and not echoed, then Return
  // submits the 4095 characters and the open fails with the system's name-too-long error.
  plot.Send(longest + "z\r");
  E2E_WAIT(plot, longest + "\a\r\nCan't open " + longest + "\r\nFile name too long\r\n");
  EXPECT_EQ(plot.WaitForExit().code, 1);
}

TEST_F(DialogueTest, TheSerialDeviceIsLookedAtBeforeTheFirstQuestion) {
  folder.Write("not-a-device", "");
  struct Case {
    const char* port;
    const char* first_line;
    bool hint;
  } cases[] = {
      {"/dev/no-such-port", "Can't open serial port /dev/no-such-port: No such file or directory\r\n", true},
      {"not-a-device", "Can't open serial port not-a-device: not a serial device\r\n", true},
      {"/dev/tty", "Can't open serial port /dev/tty: it is this program's own terminal\r\n", false},
      {"/dev/stdin", "Can't open serial port /dev/stdin: it is this program's own terminal\r\n", false},
      {"/dev/stdout", "Can't open serial port /dev/stdout: it is this program's own terminal\r\n", false},
  };
  // For both programs, every bad port ends the run with code 1 before the file name is asked, and
  // leaves the terminal settings as they were.
  for (const char* program : {LIVELOG_PATH, DUMPLOG_PATH}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program) + " --port " + c.port);
      PtySession refused(e2e::Program(program, folder, {"-p", c.port}));
      const termios before = refused.InitialSettings();
      E2E_WAIT(refused, c.first_line);
      const ExitStatus status = refused.WaitForExit();
      EXPECT_EQ(status.code, 1);
      const std::string output = refused.Output();
      // The --port hint appears only when naming another device could help, not when the port is
      // the program's own terminal.
      EXPECT_EQ(output.find("Name the logger's device with --port DEVICE.") != std::string::npos, c.hint) << output;
      EXPECT_EQ(output.find("Input Filename"), std::string::npos) << output;
      EXPECT_TRUE(SameTerminalSettings(before, refused.Settings()));
    }
  }
  // Nothing was created or emptied.
  EXPECT_EQ(folder.Read("not-a-device"), "");
  // No run got far enough to create a data file named out.txt.
  struct stat status {};
  EXPECT_NE(::stat(folder.File("out.txt").c_str(), &status), 0);
}

// Each banner must name the device as given, both in the -p spelling and in the --port= spelling.
// SIGTERM then ends the program at the first question, reported as 128 + 15.
TEST_F(DialogueTest, TheBannerNamesTheDeviceInUse) {
  e2e::Logger live_logger{"--values", "1.5", "--fast"};
  PtySession live(e2e::Program(LIVELOG_PATH, folder, {"-p", live_logger.device()}));
  E2E_WAIT(live, "***** Collect N data readings from datalogger *****\r\n"
                 "  ***** connect datalogger to " + live_logger.device() + " *****\r\n\r\nInput Filename: ");
  live.Signal(SIGTERM);
  EXPECT_EQ(live.WaitForExit().code, 128 + SIGTERM);

  e2e::Logger dump_logger{"--dump", "--temps", "25", "--press", "now"};
  PtySession dump(e2e::Program(DUMPLOG_PATH, folder, {"--port=" + dump_logger.device()}));
  E2E_WAIT(dump, "***** Read data saved in temperature datalogger *****\r\n"
                 "   ***** connect datalogger to " + dump_logger.device() + " *****\r\n\r\nInput Filename: ");
  dump.Signal(SIGTERM);
  EXPECT_EQ(dump.WaitForExit().code, 128 + SIGTERM);
}

// ---- The command line ----

TEST_F(DialogueTest, ShortOptionsHelpAndVersionForEveryProgram) {
  // Each program's path, paired with the name its usage and version texts must show.
  const std::string programs[][2] = {
      {PLOTLOG_PATH, "plotlog"}, {LIVELOG_PATH, "livelog"}, {DUMPLOG_PATH, "dumplog"}, {LOGGERSIM_PATH, "loggersim"}};
  for (const auto& [path, name] : programs) {
    SCOPED_TRACE(name);
    for (const char* help : {"-h", "--help"}) {
      const PlainRun run = RunWithoutTerminal(path.c_str(), {help}, "");
      EXPECT_EQ(run.code, 0);
      // rfind at position 0 checks that the output begins with the usage line.
      EXPECT_EQ(run.out.rfind("Usage: " + name, 0), 0u) << run.out;
      EXPECT_NE(run.out.find("-V, --version"), std::string::npos);
    }
    for (const char* version : {"-V", "--version"}) {
      const PlainRun run = RunWithoutTerminal(path.c_str(), {version}, "");
      EXPECT_EQ(run.code, 0);
      // The version text must be nothing but the name and the version, on one line.
      EXPECT_EQ(run.out, name + " 1.0.0\n");
    }
    // A help or version text that cannot be written is a failure, said on standard error.
    for (const char* option : {"--help", "-V"}) {
      // /dev/full accepts the open but fails every write with ENOSPC. The program must notice the
      // failed write and exit with 1.
      const PlainRun run = RunWithoutTerminal(path.c_str(), {option}, "", InputFrom::kPipe, "/dev/full");
      EXPECT_EQ(run.code, 1) << option;
      EXPECT_NE(run.err.find("cannot write to standard output: No space left on device"), std::string::npos) << run.err;
    }
  }
}

TEST_F(DialogueTest, ADeviceGivenAloneIsAUsageErrorThatSuggestsPort) {
  for (const char* program : {LIVELOG_PATH, DUMPLOG_PATH}) {
    // A device given as a bare argument is a usage error (code 2). The message suggests --port
    // with that same device, and nothing goes to standard output.
    const PlainRun run = RunWithoutTerminal(program, {"/dev/ttyUSB0"}, "");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("--port /dev/ttyUSB0"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // plotlog takes no file argument either; its message says the name is asked for instead.
  const PlainRun plot = RunWithoutTerminal(PLOTLOG_PATH, {"readings.txt"}, "");
  EXPECT_EQ(plot.code, 2);
  EXPECT_NE(plot.err.find("it asks for the file name"), std::string::npos) << plot.err;
}

TEST_F(DialogueTest, ListPortsPrintsTheSerialDevicesOneALine) {
  for (const char* program : {LIVELOG_PATH, DUMPLOG_PATH}) {
    const PlainRun run = RunWithoutTerminal(program, {"--list-ports"}, "");
    EXPECT_EQ(run.code, 0);
    // Which devices there are depends on the machine; each line must name one.
    std::size_t start = 0;
    // Every line must end in a newline and name a character device. Empty output passes, since a
    // machine may have no serial devices.
    while (start < run.out.size()) {
      const std::size_t end = run.out.find('\n', start);
      ASSERT_NE(end, std::string::npos) << run.out;
      const std::string device = run.out.substr(start, end - start);
      struct stat status {};
      EXPECT_TRUE(::stat(device.c_str(), &status) == 0 && S_ISCHR(status.st_mode)) << device;
      start = end + 1;
    }
  }
}

// ---- No terminal: answers from a pipe or a file ----

TEST_F(DialogueTest, CrLfAnswersLeaveTheReadingsThatFollowThemIntact) {
  // Three answers end in CR LF and the readings follow on the same input. The LF of each pair must
  // be taken neither as the next answer nor as the start of the next reading.
  const std::string answers_and_readings = "\r\n" "n\r\n" "5\r\n" "  21.5\r\n  22.5\r\n  23.5\r\n";
  for (const InputFrom from : {InputFrom::kPipe, InputFrom::kFile}) {
    SCOPED_TRACE(from == InputFrom::kPipe ? "pipe" : "file");
    const PlainRun run = RunWithoutTerminal(PLOTLOG_PATH, {"--display", "none", "--png", "graph.png"},
                                            answers_and_readings, from);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ((run.out + run.err).find("Error in data"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Seconds between data points: "), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");  // the prompts went to standard error
  }
  // An empty answer between them: a line end of its own, not the rest of a CR LF pair.
  const PlainRun empty = RunWithoutTerminal(PLOTLOG_PATH, {"--display", "none"}, "\r\n\r\n5\r\n  21.5\r\n  22.5\r\n");
  EXPECT_EQ(empty.code, 0) << empty.err;
  EXPECT_EQ((empty.out + empty.err).find("Error in data"), std::string::npos) << empty.err;
}

TEST_F(DialogueTest, ANumberThatIsNotWholeStaysRuntimeError106WithoutATerminal) {
  // Without a terminal, the wrong answer 20.5 is not asked for again: the run ends with code 106
  // and prints no retry message.
  const PlainRun run = RunWithoutTerminal(PLOTLOG_PATH, {"--display", "none"}, "\r\nn\r\n20.5\r\n5\r\n");
  EXPECT_EQ(run.code, 106);
  EXPECT_EQ(run.err.find("Please type a whole number."), std::string::npos);
}

TEST_F(DialogueTest, InAPipelineStandardOutputCarriesOnlyTheReadings) {
  e2e::Logger logger{"--values", "1.5,2.5,3.5", "--fast"};
  // Answers: an empty file name, 3 readings, then n for Celsius. The expected output shows the
  // readings going to standard output.
  const PlainRun run = RunWithoutTerminal(LIVELOG_PATH, {"--port", logger.device()}, "\r\n3\r\nn\r\n");
  EXPECT_EQ(run.code, 0) << run.err;
  // Only the readings reach standard output; the prompts and the per-reading lines go to standard
  // error.
  EXPECT_EQ(run.out, "   1.5\r\n   2.5\r\n   3.5\r\n");
  EXPECT_NE(run.err.find("Input Filename: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("    3 -   3.5 Deg C time: "), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;  // no screen to clear
}

}  // namespace
