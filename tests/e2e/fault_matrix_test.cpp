// Faults from outside, in every phase of every program, as one table. A row names the program,
// how it is started, the phase it is brought to and the fault, and what must come of it: the
// exit code, what the screen says, what the reading file holds, and the terminal as it was
// before (settings, and the graph's screen left).
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;
using Options = PtySession::Options;

constexpr std::size_t kLine = 8;  // a reading line: 6 characters, CR LF

// One run of a row: what its steps work on.
struct Trial {
  e2e::ScratchFolder folder;
  std::unique_ptr<e2e::Logger> logger;
  std::unique_ptr<PtySession> session;
  std::string file = "out.txt";  // the reading file as answered
  int fifo = -1;                 // an end of a fifo that the run holds open
  bool readings_in_fifo = false; // the reading file is that fifo, read back from this end

  ~Trial() {
    if (fifo >= 0) ::close(fifo);
  }
  PtySession& program() { return *session; }
  // What the program left as its reading data.
  std::string ReadingData() {
    if (readings_in_fifo) return testing_support::DrainPipe(fifo);
    if (session && session->UnreadOutput() >= 0) return testing_support::DrainPipe(session->UnreadOutput());
    return folder.Read(file);
  }
};

using Prepare = std::function<void(Trial&, Options&)>;
using Step = std::function<void(Trial&)>;

// What the reading data must hold afterwards.
enum class Kept {
  kNotLookedAt,
  kShownReadings,  // exactly the readings the screen shows with their unit, in order
  kNothing,        // no byte
  kExactly,        // the bytes of `data`
};

struct FaultCase {
  std::string name{};
  const char* program = nullptr;
  std::vector<std::string> logger{};     // the simulator's options; empty: no simulator
  std::vector<std::string> arguments{};  // the simulator's device follows as --port
  Prepare prepare{};                     // files, and how the session is started
  Step phase{};                          // brings the program to the phase
  Step fault{};                          // the fault; empty when the phase is the fault
  int code = 0;                          // the exit code
  std::vector<std::string> says{};       // regular expressions the screen must match
  Kept kept = Kept::kNotLookedAt;
  std::string data{};
  long size = -1;        // the reading data's size in bytes, when it matters beyond `kept`
  double cpu_below = 0;  // seconds of CPU the whole run may use; 0: not looked at
  Step also{};           // further checks after the end
};

// A failing row is named by its name alone.
void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.name; }

// The readings livelog showed, as the lines of a reading file. A reading counts as shown once
// its unit follows its value ("    3 -  21.5 Deg C"): the unit comes only after the reading was
// handed to the file, so a value alone is a reading whose saving failed.
std::string ShownReadings(const std::string& screen) {
  static const std::regex line(" -( *-?[0-9]+\\.[0-9]|  ----) (?:Deg [CF]|not a reading) ");
  std::string lines;
  const auto end = std::sregex_iterator();
  for (auto found = std::sregex_iterator(screen.begin(), screen.end(), line); found != end; ++found) {
    lines += (*found)[1].str() + "\r\n";
  }
  return lines;
}

std::string SignalName(int number) { return std::string("SIG") + ::sigabbrev_np(number); }

// ---- Phases -----------------------------------------------------------------------------

Step Started() {
  return [](Trial&) {};
}

Step FirstQuestion() {
  return [](Trial& run) { E2E_WAIT(run.program(), "Input Filename: "); };
}

Step LiveCountQuestion() {
  return [](Trial& run) {
    E2E_WAIT(run.program(), "Input Filename: ");
    run.program().Send(run.file + "\r");
    E2E_WAIT(run.program(), "# readings: ");
  };
}

// The dialogue answered; then, when `until` is given, until the screen shows it.
Step LiveCollecting(std::string count, std::string until = {}) {
  return [count, until](Trial& run) {
    PtySession& live = run.program();
    E2E_WAIT(live, "Input Filename: ");
    live.Send(run.file + "\r");
    E2E_WAIT(live, "# readings: ");
    live.Send(count + "\r");
    E2E_WAIT(live, "(y/n)");
    live.Send("n\r");
    E2E_WAIT(live, "abort collection *****\r\n\r\n");
    if (!until.empty()) {
      E2E_WAIT(live, until);
    }
  };
}

// Collecting, then as long again as a wait that spins would need to show in the CPU time.
Step LiveCollectingAWhile(std::string until) {
  return [until](Trial& run) {
    ASSERT_NO_FATAL_FAILURE(LiveCollecting("10", until)(run));
    run.program().WaitForExit(std::chrono::milliseconds(700));
  };
}

// Collecting until the pipe that takes the readings is full and the program waits for it.
Step LiveHeldByAFullPipe() {
  return [](Trial& run) {
    ASSERT_NO_FATAL_FAILURE(LiveCollecting("100000")(run));
    const int pipe = run.readings_in_fifo ? run.fifo : run.program().UnreadOutput();
    ASSERT_TRUE(run.program().WaitUntilWaitingOn(pipe, std::chrono::seconds(30)))
        << "never held by the pipe\n" << run.program().Output();
  };
}

Step DumpScaleQuestion() {
  return [](Trial& run) {
    E2E_WAIT(run.program(), "Input Filename: ");
    run.program().Send(run.file + "\r");
    E2E_WAIT(run.program(), "(y/n)");
  };
}

Step DumpWaiting(std::string until, bool a_while = false) {
  return [until, a_while](Trial& run) {
    PtySession& dump = run.program();
    E2E_WAIT(dump, "Input Filename: ");
    dump.Send(run.file + "\r");
    E2E_WAIT(dump, "(y/n)");
    dump.Send("n\r");
    E2E_WAIT(dump, "start dump *****\r\n");
    if (!until.empty()) {
      E2E_WAIT(dump, until);
    }
    if (a_while) dump.WaitForExit(std::chrono::milliseconds(700));
  };
}

Step PlotAnswered(std::string name) {
  return [name](Trial& run) { ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(run.program(), name, "5")); };
}

Step PlotDrawing() {
  return [](Trial& run) {
    ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(run.program(), "data.txt", "5"));
    E2E_WAIT(run.program(), "\x1b[?1049h");
  };
}

// The name answered, and the program asleep: opening what it names blocks.
Step PlotOpening(std::string name) {
  return [name](Trial& run) {
    E2E_WAIT(run.program(), "Input Filename: ");
    run.program().Send(name + "\r");
    E2E_WAIT(run.program(), name + "\r\n");
    ASSERT_TRUE(run.program().WaitUntilAsleep());
  };
}

// Every question answered, and the program waiting for more of the readings: from standard
// input (an empty name) or from the fifo the run holds open.
Step PlotLoading(std::string name) {
  return [name](Trial& run) {
    ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(run.program(), name, "5"));
    const int source = name.empty() ? run.program().InputPipe() : run.fifo;
    ASSERT_TRUE(run.program().WaitUntilWaitingOn(source)) << "never waited for the readings";
  };
}

// Started as "program &" from a shell: setting the terminal stops it, as any job that touches
// its terminal from the background.
Step StoppedInTheBackground() {
  return [](Trial& run) {
    ASSERT_TRUE(run.program().WaitForStop()) << "never stopped\n" << run.program().Output();
  };
}

// ---- Faults -----------------------------------------------------------------------------

Step Send(int number) {
  return [number](Trial& run) { run.program().Signal(number); };
}

Step Type(std::string keys) {
  return [keys](Trial& run) { run.program().Send(keys); };
}

Step PullTheCable() {
  return [](Trial& run) { run.logger->Unplug(); };
}

// A shell's "fg": the program goes on to its first question, then is asked to end.
Step ForegroundThenTerminate() {
  return [](Trial& run) {
    run.program().Foreground();
    E2E_WAIT(run.program(), "Input Filename: ");
    run.program().Signal(SIGTERM);
  };
}

// ---- Preparations -----------------------------------------------------------------------

Prepare Limit(long bytes) {
  return [bytes](Trial&, Options& options) { options.file_size_limit = bytes; };
}

Prepare PlotData() {
  return [](Trial& run, Options&) { run.folder.Write("data.txt", "  21.5\r\n  22.5\r\n  23.0\r\n"); };
}

Prepare AFifo(bool with_writer) {
  return [with_writer](Trial& run, Options&) {
    const std::string path = run.folder.File("fifo.txt");
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    if (with_writer) {
      // A writer that has written two lines and goes on holding the fifo open.
      run.fifo = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_EQ(::write(run.fifo, "  21.5\r\n  22.5\r\n", 16), 16);
    }
  };
}

// The reading file is a fifo whose reader never reads.
Prepare ReadingsIntoAnUnreadFifo() {
  return [](Trial& run, Options&) {
    run.file = "fifo.txt";
    const std::string path = run.folder.File(run.file);
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    run.fifo = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    run.readings_in_fifo = true;
  };
}

Prepare Output(Options::Output output, std::string file = {}) {
  return [output, file](Trial&, Options& options) {
    options.standard_output = output;
    options.output_file = file;
  };
}

Prepare Input(Options::Input input) {
  return [input](Trial&, Options& options) { options.standard_input = input; };
}

Prepare NoTerminal(Options::Input input, std::string answers = {}) {
  return [input, answers](Trial& run, Options& options) {
    options.terminal = Options::Terminal::kNone;
    options.standard_input = input;
    if (input == Options::Input::kFile) options.input_file = run.folder.Write("answers.txt", answers);
  };
}

Prepare InTheBackground() {
  return [](Trial&, Options& options) { options.terminal = Options::Terminal::kBackground; };
}

Prepare Both(Prepare first, Prepare second) {
  return [first, second](Trial& run, Options& options) {
    first(run, options);
    second(run, options);
  };
}

// The unprivileged user may not reach the build folder (a clone in a private folder), so the
// program runs from a copy in the scratch folder, which everybody can enter; the file
// "readonly.txt" is there for it, unwritable.
Prepare Unprivileged(const char* program) {
  return [program](Trial& run, Options& options) {
    run.folder.Write("readonly.txt", "  21.5\r\n");
    ::chmod(run.folder.File("readonly.txt").c_str(), 0444);
    ::chmod(run.folder.path().c_str(), 0777);
    const std::string copy = run.folder.Write("program", e2e::ScratchFolder::ReadPath(program));
    ::chmod(copy.c_str(), 0755);
    options.arguments[0] = copy;
    options.as_unprivileged_user = true;  // root would write a read-only file all the same
  };
}

Prepare StandardErrorToAFile() {
  return [](Trial& run, Options& options) { options.error_file = run.folder.File("stderr.txt"); };
}

Prepare WithFile(std::string name) {
  return [name](Trial& run, Options&) { run.file = name; };
}

// ---- The table --------------------------------------------------------------------------

struct SignalEnd {
  int number;
  int code;
};
constexpr SignalEnd kSignalEnds[] = {{SIGINT, 255}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};

// What a break or a request to end must do to a program held in a wait that never ends by
// itself: Ctrl-C typed on the terminal, SIGTERM, SIGHUP.
struct HeldEnd {
  const char* name;
  Step fault;
  int code;
};
std::vector<HeldEnd> HeldEnds() {
  return {{"CtrlC", Type("\x03"), 255},
          {"SIGTERM", Send(SIGTERM), 128 + SIGTERM},
          {"SIGHUP", Send(SIGHUP), 128 + SIGHUP}};
}

const std::string kRuntimeError101 = "Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n";

std::string NotSaved(const std::string& name) { return "Readings could not be saved to " + name + ": [^\r\n]+\r\n"; }

std::vector<FaultCase> AllCases() {
  using In = Options::Input;
  using Out = Options::Output;
  std::vector<FaultCase> rows;

  // Signals in every phase of every program.
  struct LivePhase {
    const char* name;
    std::vector<std::string> logger;
    Step phase;
  };
  const LivePhase live_phases[] = {
      {"dialogue", {"--values", "1.5"}, LiveCountQuestion()},
      {"waiting", {"--values", "1.5,2.5", "--fast"}, LiveCollecting("10", "    2 -   2.5 Deg C time: ")},
      {"receiving", {"--values", "1.5,2.5", "--stop-mid-line", "3", "--fast"},
       LiveCollecting("10", "    2 -   2.5 Deg C time: ")},
  };
  for (const LivePhase& phase : live_phases) {
    for (const SignalEnd& end : kSignalEnds) {
      rows.push_back({.name = std::string("livelog_") + phase.name + "_" + SignalName(end.number),
                      .program = LIVELOG_PATH, .logger = phase.logger, .phase = phase.phase,
                      .fault = Send(end.number), .code = end.code, .kept = Kept::kShownReadings});
    }
  }
  const LivePhase dump_phases[] = {
      {"dialogue", {"--dump", "--temps", "25"}, DumpScaleQuestion()},
      {"waiting", {"--dump", "--temps", "25", "--press", "enter"}, DumpWaiting("")},
      {"receiving", {"--dump", "--curve-records", "1000", "--press", "now"}, DumpWaiting(" of 4000 bytes")},
  };
  for (const LivePhase& phase : dump_phases) {
    for (const SignalEnd& end : kSignalEnds) {
      // Nothing of an unfinished block is written.
      rows.push_back({.name = std::string("dumplog_") + phase.name + "_" + SignalName(end.number),
                      .program = DUMPLOG_PATH, .logger = phase.logger, .phase = phase.phase,
                      .fault = Send(end.number), .code = end.code, .kept = Kept::kNothing});
    }
  }
  for (const bool drawing : {false, true}) {
    for (const SignalEnd& end : kSignalEnds) {
      rows.push_back({.name = std::string("plotlog_") + (drawing ? "drawing_" : "dialogue_") + SignalName(end.number),
                      .program = PLOTLOG_PATH, .arguments = {"--display", "text"}, .prepare = PlotData(),
                      .phase = drawing ? PlotDrawing() : FirstQuestion(), .fault = Send(end.number),
                      .code = end.code});
    }
  }
  // Every other signal whose default would end the program goes the same way out.
  for (const int number : {SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGPWR, SIGVTALRM, SIGPROF}) {
    rows.push_back({.name = "livelog_waiting_" + SignalName(number), .program = LIVELOG_PATH,
                    .logger = {"--values", "1.5,2.5", "--fast"},
                    .phase = LiveCollecting("10", "    2 -   2.5 Deg C time: "), .fault = Send(number),
                    .code = 128 + number, .kept = Kept::kShownReadings});
  }

  // Started in the background of its terminal: stopped without spinning until brought to the
  // foreground, then it goes on.
  struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> logger;
    std::vector<std::string> arguments;
  };
  const Program programs[] = {{"plotlog", PLOTLOG_PATH, {}, {"--display", "none"}},
                              {"livelog", LIVELOG_PATH, {"--values", "1.5"}, {}},
                              {"dumplog", DUMPLOG_PATH, {"--dump", "--temps", "25"}, {}}};
  for (const Program& program : programs) {
    rows.push_back({.name = std::string(program.name) + "_started_in_the_background", .program = program.path,
                    .logger = program.logger, .arguments = program.arguments, .prepare = InTheBackground(),
                    .phase = StoppedInTheBackground(), .fault = ForegroundThenTerminate(), .code = 128 + SIGTERM,
                    .cpu_below = 0.5});
  }

  // Waits that never end by themselves: a break or a request to end still ends the program.
  for (const HeldEnd& end : HeldEnds()) {
    rows.push_back({.name = std::string("plotlog_opening_a_fifo_with_no_writer_") + end.name, .program = PLOTLOG_PATH,
                    .arguments = {"--display", "none"}, .prepare = AFifo(false), .phase = PlotOpening("fifo.txt"),
                    .fault = end.fault, .code = end.code});
    rows.push_back({.name = std::string("plotlog_loading_a_pipe_that_never_ends_") + end.name,
                    .program = PLOTLOG_PATH, .arguments = {"--display", "none"}, .prepare = Input(In::kPipe),
                    .phase = PlotLoading(""), .fault = end.fault, .code = end.code});
    rows.push_back({.name = std::string("livelog_writing_to_a_pipe_nobody_reads_") + end.name,
                    .program = LIVELOG_PATH, .logger = {"--curve", "--fast"},
                    .prepare = Both(WithFile(""), Output(Out::kUnreadPipe)),
                    .phase = LiveHeldByAFullPipe(), .fault = end.fault, .code = end.code,
                    .kept = Kept::kShownReadings});
    // The reading held back by the full fifo was shown, and is lost: the end says so.
    rows.push_back({.name = std::string("livelog_writing_to_a_fifo_nobody_reads_") + end.name,
                    .program = LIVELOG_PATH, .logger = {"--curve", "--fast"}, .prepare = ReadingsIntoAnUnreadFifo(),
                    .phase = LiveHeldByAFullPipe(), .fault = end.fault, .code = end.code,
                    .says = {NotSaved("fifo.txt")}, .kept = Kept::kShownReadings});
  }
  rows.push_back({.name = "plotlog_loading_a_fifo_whose_writer_stays_CtrlC", .program = PLOTLOG_PATH,
                  .arguments = {"--display", "none"}, .prepare = AFifo(true), .phase = PlotLoading("fifo.txt"),
                  .fault = Type("\x03"), .code = 255, .says = {"\\^C\r\n"}});
  rows.push_back({.name = "plotlog_dev_zero_is_refused", .program = PLOTLOG_PATH, .arguments = {"--display", "none"},
                  .phase = [](Trial& run) {
                    e2e::AnswerWhileAsked(run.program(),
                                          {{"Input Filename: ", "/dev/zero"}, {"y/n?", "n"}, {"data points: ", "5"}});
                  },
                  .code = 1, .says = {"not a reading file"}});

  // The serial cable pulled: one line, no spinning, every reading shown kept.
  rows.push_back({.name = "livelog_waiting_cable_pulled", .program = LIVELOG_PATH,
                  .logger = {"--values", "1.5", "--fast"}, .phase = LiveCollectingAWhile("    1 -   1.5 Deg C time: "),
                  .fault = PullTheCable(), .code = 1, .says = {"was disconnected"}, .kept = Kept::kExactly,
                  .data = "   1.5\r\n", .cpu_below = 0.5});
  rows.push_back({.name = "livelog_receiving_cable_pulled", .program = LIVELOG_PATH,
                  .logger = {"--values", "1.5", "--stop-mid-line", "2", "--fast"},
                  .phase = LiveCollectingAWhile("    1 -   1.5 Deg C time: "), .fault = PullTheCable(), .code = 1,
                  .says = {"was disconnected"}, .kept = Kept::kExactly, .data = "   1.5\r\n", .cpu_below = 0.5});
  rows.push_back({.name = "dumplog_waiting_cable_pulled", .program = DUMPLOG_PATH,
                  .logger = {"--dump", "--temps", "25", "--press", "enter"}, .phase = DumpWaiting("", true),
                  .fault = PullTheCable(), .code = 1, .says = {"was disconnected"}, .kept = Kept::kNothing,
                  .cpu_below = 0.5});
  rows.push_back({.name = "dumplog_receiving_cable_pulled", .program = DUMPLOG_PATH,
                  .logger = {"--dump", "--curve-records", "1000", "--press", "now"},
                  .phase = DumpWaiting(" of 4000 bytes", true), .fault = PullTheCable(), .code = 1,
                  .says = {"was disconnected"}, .kept = Kept::kNothing, .cpu_below = 0.5});

  // Full disks and file size limits: the failure is said, the file holds whole lines only, and
  // every reading shown is in it.
  rows.push_back({.name = "livelog_file_size_limit_of_12_lines", .program = LIVELOG_PATH,
                  .logger = {"--curve", "--fast"}, .prepare = Limit(12 * kLine), .phase = LiveCollecting("40"),
                  .code = 101, .says = {kRuntimeError101, NotSaved("out.txt")}, .kept = Kept::kShownReadings,
                  .size = 12 * kLine});
  rows.push_back({.name = "livelog_file_size_limit_in_mid_line", .program = LIVELOG_PATH,
                  .logger = {"--curve", "--fast"}, .prepare = Limit(100), .phase = LiveCollecting("40"),
                  .code = 101, .says = {NotSaved("out.txt")}, .kept = Kept::kShownReadings, .size = 12 * kLine});
  rows.push_back({.name = "livelog_full_disk_cable_pulled", .program = LIVELOG_PATH,
                  .logger = {"--values", "1.5,2.5", "--fast", "--unplug-at-end"}, .prepare = WithFile("/dev/full"),
                  .phase = LiveCollecting("10"), .code = 101,
                  .says = {"Readings could not be saved to /dev/full: No space left on device\r\n"}});
  rows.push_back({.name = "dumplog_full_disk", .program = DUMPLOG_PATH,
                  .logger = {"--dump", "--temps", "25,26", "--press", "now"}, .prepare = WithFile("/dev/full"),
                  .phase = DumpWaiting(""), .code = 101,
                  .says = {"Readings could not be saved to /dev/full: No space left on device\r\n"}});

  // Names that cannot be opened: said before any other question, and an existing file keeps
  // its bytes.
  for (const auto& [program, name] : {std::pair{"livelog", LIVELOG_PATH}, std::pair{"dumplog", DUMPLOG_PATH}}) {
    for (const auto& [label, file] : {std::pair{"a_folder", "."}, std::pair{"a_missing_folder", "no/such/folder/x.txt"},
                                      std::pair{"a_read_only_file", "readonly.txt"}}) {
      const std::string typed = file;
      rows.push_back({.name = std::string(program) + "_cannot_open_" + label, .program = name,
                      .logger = {"--values", "1"}, .prepare = Unprivileged(name),
                      .phase = [typed](Trial& run) {
                        E2E_WAIT(run.program(), "Input Filename: ");
                        run.program().Send(typed + "\r");
                      },
                      .code = 1, .says = {"Can't open " + std::regex_replace(typed, std::regex("\\."), "\\.") + "\r\n"},
                      .also = [](Trial& run) {
                        EXPECT_EQ(run.folder.Read("readonly.txt"), "  21.5\r\n");
                        const std::string screen = run.program().Output();
                        EXPECT_EQ(screen.find("# readings"), std::string::npos);
                        EXPECT_EQ(screen.find("degrees F"), std::string::npos);
                      }});
    }
  }

  // Devices as the reading file: each line is handed over as soon as it is complete.
  rows.push_back({.name = "livelog_dev_stdout_gets_each_line_at_once", .program = LIVELOG_PATH,
                  .logger = {"--values", "1.5,2.5", "--stop-mid-line", "2", "--fast"},
                  .prepare = WithFile("/dev/stdout"),
                  // The second line is on the terminal while the third is still being received.
                  .phase = LiveCollecting("10", "   2.5\r\n"), .fault = Type("q"), .code = 0});
  rows.push_back({.name = "livelog_dev_null", .program = LIVELOG_PATH, .logger = {"--values", "1.5,2.5", "--fast"},
                  .prepare = WithFile("/dev/null"), .phase = LiveCollecting("2"), .code = 0});

  // Standard output that cannot take the readings (an empty name): closed is the system's
  // "invalid handle" (6), a broken pipe a general failure (162); the message goes to the console.
  rows.push_back({.name = "livelog_standard_output_closed", .program = LIVELOG_PATH, .logger = {"--curve", "--fast"},
                  .prepare = Both(WithFile(""), Output(Out::kClosed)), .phase = LiveCollecting("100"), .code = 6,
                  .says = {"Runtime error [0-9]{3} at"}});
  rows.push_back({.name = "livelog_standard_output_a_broken_pipe", .program = LIVELOG_PATH,
                  .logger = {"--curve", "--fast"}, .prepare = Both(WithFile(""), Output(Out::kBrokenPipe)),
                  .phase = LiveCollecting("100"), .code = 162, .says = {"Runtime error [0-9]{3} at"}});

  // A closed standard input: with a terminal the programs work through it; without one the
  // dialogue says its input has ended.
  rows.push_back({.name = "plotlog_standard_input_closed", .program = PLOTLOG_PATH,
                  .arguments = {"--display", "none"}, .prepare = Both(PlotData(), Input(In::kClosed)),
                  .phase = PlotAnswered("data.txt"), .code = 0});
  rows.push_back({.name = "plotlog_standard_input_closed_graph_ended_by_a_key", .program = PLOTLOG_PATH,
                  .arguments = {"--display", "text"}, .prepare = Both(PlotData(), Input(In::kClosed)),
                  .phase = PlotDrawing(), .fault = Type("q"), .code = 0});
  rows.push_back({.name = "livelog_standard_input_closed", .program = LIVELOG_PATH,
                  .logger = {"--values", "1.5,2.5", "--fast"}, .prepare = Input(In::kClosed),
                  .phase = LiveCollecting("2"), .code = 0, .kept = Kept::kExactly, .data = "   1.5\r\n   2.5\r\n"});
  rows.push_back({.name = "dumplog_standard_input_closed", .program = DUMPLOG_PATH,
                  .logger = {"--dump", "--temps", "25", "--press", "now"}, .prepare = Input(In::kClosed),
                  .phase = DumpWaiting(""), .code = 0, .kept = Kept::kExactly, .data = "  25.0\r\n"});
  // Ctrl-C at the second question, once the file named at the first is open.
  const std::pair<Program, Step> second_questions[] = {
      {programs[0], [](Trial& run) {
         ASSERT_NO_FATAL_FAILURE(FirstQuestion()(run));
         run.program().Send("data.txt\r");
         E2E_WAIT(run.program(), "y/n?");
       }},
      {programs[1], LiveCountQuestion()},
      {programs[2], DumpScaleQuestion()},
  };
  for (const auto& [program, phase] : second_questions) {
    rows.push_back({.name = std::string(program.name) + "_standard_input_closed_CtrlC", .program = program.path,
                    .logger = program.logger, .arguments = program.arguments,
                    .prepare = Both(PlotData(), Input(In::kClosed)), .phase = phase, .fault = Type("\x03"),
                    .code = 255, .says = {"\\^C\r\n"}});
  }
  for (const Program& program : programs) {
    rows.push_back({.name = std::string(program.name) + "_no_terminal_standard_input_closed", .program = program.path,
                    .logger = program.logger, .arguments = program.arguments, .prepare = NoTerminal(In::kClosed),
                    .phase = Started(), .code = 1, .says = {"The console's input has ended\\.\r\n"}});
  }

  // No terminal, answers from a file: the end of the answers is no key.
  rows.push_back({.name = "livelog_no_terminal_collects_to_its_count", .program = LIVELOG_PATH,
                  .logger = {"--values", "1.5,2.5,3.5,4.5,5.5", "--rate", "100"},
                  .prepare = NoTerminal(In::kFile, "out.txt\n5\nn\n"), .phase = Started(), .code = 0,
                  .kept = Kept::kExactly, .data = "   1.5\r\n   2.5\r\n   3.5\r\n   4.5\r\n   5.5\r\n"});

  // Answers with CR LF on standard input, then the readings themselves (an empty name): the
  // answers' line ends do not spill into the data. The picture is the one of the same readings
  // from a file.
  rows.push_back({.name = "plotlog_crlf_answers_then_readings_on_standard_input", .program = PLOTLOG_PATH,
                  .arguments = {"--display", "none", "--png", "piped.png"}, .prepare = NoTerminal(In::kPipe),
                  .phase = [](Trial& run) {
                    run.program().WriteInput("\r\nn\r\n5\r\n  23.5\r\n  24.0\r\n");
                    run.program().CloseInput();
                  },
                  .code = 0,
                  .also = [](Trial& run) {
                    const std::string screen = run.program().Output();
                    EXPECT_EQ(screen.find("Error in data"), std::string::npos) << screen;
                    run.folder.Write("data.txt", "  23.5\r\n  24.0\r\n");
                    PtySession from_file(
                        e2e::Program(PLOTLOG_PATH, run.folder, {"--display", "none", "--png", "file.png"}));
                    ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(from_file, "data.txt", "5"));
                    ASSERT_EQ(from_file.WaitForExit().code, 0) << from_file.Output();
                    const std::string expected = run.folder.Read("file.png");
                    ASSERT_FALSE(expected.empty());
                    EXPECT_TRUE(run.folder.Read("piped.png") == expected) << "the piped readings were drawn otherwise";
                  }});

  // The program's own terminal named as the serial port is refused in one line that names it;
  // the terminal keeps its settings (Ctrl-C among them).
  for (const auto& [name, program] : {std::pair{"livelog", LIVELOG_PATH}, std::pair{"dumplog", DUMPLOG_PATH}}) {
    for (const auto& [label, port] :
         {std::pair{"dev_tty", "/dev/tty"}, std::pair{"its_terminal_device", "{terminal}"}}) {
      const std::string named = port;
      rows.push_back({.name = std::string(name) + "_port_is_" + label, .program = program,
                      .arguments = {"--port", port},
                      .phase = [](Trial& run) {
                        e2e::AnswerWhileAsked(run.program(), {{"Input Filename: ", "out.txt"},
                                                              {"# readings: ", "1"},
                                                              {"(y/n)", "n"}});
                      },
                      .code = 1,
                      .also = [named](Trial& run) {
                        const std::string device = named == "{terminal}" ? run.program().TerminalPath() : named;
                        EXPECT_THAT(run.program().Output(), ::testing::HasSubstr(device));
                      }});
    }
  }

  // Help and version text that cannot be written: a failure, said on standard error.
  for (const auto& [name, program] :
       {std::pair{"plotlog", PLOTLOG_PATH}, std::pair{"livelog", LIVELOG_PATH}, std::pair{"dumplog", DUMPLOG_PATH}}) {
    for (const char* option : {"--help", "--version"}) {
      rows.push_back({.name = std::string(name) + "_" + (option + 2) + "_to_a_full_disk", .program = program,
                      .arguments = {option}, .prepare = Both(Output(Out::kFile, "/dev/full"), StandardErrorToAFile()),
                      .phase = Started(), .code = 1, .also = [](Trial& run) {
                        EXPECT_NE(run.folder.Read("stderr.txt"), "") << "no message on standard error";
                      }});
    }
  }

  // The dialogue under resizes and a huge paste.
  rows.push_back({.name = "plotlog_resizes_and_a_huge_paste_at_the_prompts", .program = PLOTLOG_PATH,
                  .arguments = {"--display", "none"},
                  .prepare = [](Trial& run, Options&) { run.folder.Write("data.txt", "  21.5\r\n  22.5\r\n"); },
                  .phase = [](Trial& run) {
                    PtySession& plot = run.program();
                    E2E_WAIT(plot, "Input Filename: ");
                    plot.Send("data");
                    E2E_WAIT(plot, "data");
                    plot.Resize(120, 40);
                    plot.Send(".txt\r");
                    E2E_WAIT(plot, "y/n?");
                    plot.Resize(60, 20);
                    plot.Send("n" + std::string(5000, 'x') + "\r");  // only the first character is the answer
                    E2E_WAIT(plot, "Seconds between data points: ");
                    plot.Send("5\r");
                  },
                  .code = 0});
  rows.push_back({.name = "plotlog_a_pasted_name_of_5000_characters", .program = PLOTLOG_PATH,
                  .arguments = {"--display", "none"},
                  .phase = [](Trial& run) {
                    E2E_WAIT(run.program(), "Input Filename: ");
                    run.program().Send(std::string(5000, 'y') + "\r");
                  },
                  // The name is kept whole as far as a path can go, never cut short.
                  .code = 1, .says = {"Can't open y{4095}\r\n"}});
  return rows;
}

class FaultMatrix : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultMatrix, EndsAsItMust) {
  const FaultCase& row = GetParam();
  Trial run;
  std::vector<std::string> arguments = row.arguments;
  if (!row.logger.empty()) {
    run.logger = std::make_unique<e2e::Logger>(row.logger);
    arguments.push_back("--port");
    arguments.push_back(run.logger->device());
  }
  Options options = e2e::Program(row.program, run.folder, arguments);
  if (row.prepare) {
    ASSERT_NO_FATAL_FAILURE(row.prepare(run, options));
  }
  run.session = std::make_unique<PtySession>(options);
  const termios before = run.program().InitialSettings();

  ASSERT_NO_FATAL_FAILURE(row.phase(run));
  if (row.fault) row.fault(run);
  const ExitStatus status = run.program().WaitForExit();
  const std::string screen = run.program().Output();

  EXPECT_TRUE(status.exited) << (status.timed_out ? "still running" : "ended by signal " + std::to_string(status.code))
                             << "\n" << screen;
  EXPECT_EQ(status.code, row.code) << screen;
  for (const std::string& text : row.says) EXPECT_THAT(screen, ::testing::ContainsRegex(text));
  EXPECT_TRUE(testing_support::SameTerminalSettings(before, run.program().Settings()));
  if (const std::size_t entered = screen.rfind("\x1b[?1049h"); entered != std::string::npos) {
    EXPECT_NE(screen.find("\x1b[?1049l", entered), std::string::npos) << "left in the graph's screen";
  }
  if (row.cpu_below > 0) {
    EXPECT_LT(status.cpu_seconds, row.cpu_below);
  }
  const std::string data = row.kept != Kept::kNotLookedAt || row.size >= 0 ? run.ReadingData() : std::string();
  switch (row.kept) {
    case Kept::kNotLookedAt:
      break;
    case Kept::kShownReadings:
      EXPECT_EQ(data, ShownReadings(screen));
      break;
    case Kept::kNothing:
      EXPECT_EQ(data, "");
      break;
    case Kept::kExactly:
      EXPECT_EQ(data, row.data);
      break;
  }
  if (row.size >= 0) {
    EXPECT_EQ(data.size(), static_cast<std::size_t>(row.size));
  }
  if (row.also) row.also(run);
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultMatrix, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& row) { return row.param.name; });

}  // namespace
