// Faults from outside, in every phase of every program: the ending must be the right one, the
// terminal as it was, and every reading shown still in the file.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;
using testing_support::SameTerminalSettings;

// The exit code each signal must give.
struct SignalEnd {
  int number;
  int code;
};
constexpr SignalEnd kSignalEnds[] = {{SIGINT, 255}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};

std::size_t CountOf(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

class FaultMatrix : public ::testing::Test {
 protected:
  e2e::ScratchFolder folder;

  // Brings a program to a phase; the session is then hit by the fault.
  using Phase = std::function<void(PtySession&)>;

  static void LiveDialogue(PtySession& live, const std::string& name, const std::string& count) {
    E2E_WAIT(live, "Input Filename: ");
    live.Send(name + "\r");
    E2E_WAIT(live, "# readings: ");
    live.Send(count + "\r");
    E2E_WAIT(live, "(y/n)");
    live.Send("n\r");
    E2E_WAIT(live, "abort collection *****\r\n\r\n");
  }

  static void DumpDialogue(PtySession& dump, const std::string& name) {
    E2E_WAIT(dump, "Input Filename: ");
    dump.Send(name + "\r");
    E2E_WAIT(dump, "(y/n)");
    dump.Send("n\r");
    E2E_WAIT(dump, "start dump *****\r\n");
  }

};

TEST_F(FaultMatrix, SignalsInEveryPhaseOfLivelog) {
  struct PhaseCase {
    const char* name;
    std::initializer_list<std::string> logger;
    const char* reached;  // on the screen once the phase is reached
  } phases[] = {
      {"dialogue", {"--values", "1.5"}, nullptr},
      {"waiting", {"--values", "1.5,2.5", "--fast"}, "    2 -   2.5 Deg C time: "},
      {"receiving", {"--values", "1.5,2.5", "--stop-mid-line", "3", "--fast"}, "    2 -   2.5 Deg C time: "},
  };
  for (const PhaseCase& phase : phases) {
    for (const SignalEnd& end : kSignalEnds) {
      SCOPED_TRACE(std::string(phase.name) + " signal " + std::to_string(end.number));
      e2e::Logger logger(phase.logger);
      PtySession live(e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()}));
      const termios before = live.InitialSettings();
      if (phase.reached == nullptr) {
        E2E_WAIT(live, "Input Filename: ");
        live.Send("out.txt\r");
        E2E_WAIT(live, "# readings: ");
      } else {
        LiveDialogue(live, "out.txt", "10");
        E2E_WAIT(live, phase.reached);
      }
      live.Signal(end.number);
      const ExitStatus status = live.WaitForExit();
      EXPECT_TRUE(status.exited);
      EXPECT_EQ(status.code, end.code);
      EXPECT_TRUE(SameTerminalSettings(before, live.Settings()));
      EXPECT_EQ(folder.Read("out.txt").size(), CountOf(live.Output(), " Deg C time: ") * 8);
    }
  }
}

TEST_F(FaultMatrix, SignalsInEveryPhaseOfDumplog) {
  struct PhaseCase {
    const char* name;
    std::initializer_list<std::string> logger;
    const char* reached;
  } phases[] = {
      {"dialogue", {"--dump", "--temps", "25"}, nullptr},
      {"waiting", {"--dump", "--temps", "25", "--press", "enter"}, "start dump *****\r\n"},
      {"receiving", {"--dump", "--curve-records", "1000", "--press", "now"}, " of 4000 bytes"},
  };
  for (const PhaseCase& phase : phases) {
    for (const SignalEnd& end : kSignalEnds) {
      SCOPED_TRACE(std::string(phase.name) + " signal " + std::to_string(end.number));
      e2e::Logger logger(phase.logger);
      PtySession dump(e2e::Program(DUMPLOG_PATH, folder, {"--port", logger.device()}));
      const termios before = dump.InitialSettings();
      if (phase.reached == nullptr) {
        E2E_WAIT(dump, "Input Filename: ");
        dump.Send("out.txt\r");
        E2E_WAIT(dump, "(y/n)");
      } else {
        DumpDialogue(dump, "out.txt");
        E2E_WAIT(dump, phase.reached);
      }
      dump.Signal(end.number);
      const ExitStatus status = dump.WaitForExit();
      EXPECT_TRUE(status.exited);
      EXPECT_EQ(status.code, end.code);
      EXPECT_TRUE(SameTerminalSettings(before, dump.Settings()));
      EXPECT_EQ(folder.Read("out.txt"), "");  // nothing of an unfinished block is written
    }
  }
}

TEST_F(FaultMatrix, SignalsInEveryPhaseOfPlotlog) {
  folder.Write("data.txt", "  21.5\r\n  22.5\r\n  23.0\r\n");
  for (const bool drawing : {false, true}) {
    for (const SignalEnd& end : kSignalEnds) {
      SCOPED_TRACE(std::string(drawing ? "drawing" : "dialogue") + " signal " + std::to_string(end.number));
      PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "text"}));
      const termios before = plot.InitialSettings();
      if (drawing) {
        ASSERT_NO_FATAL_FAILURE(e2e::AnswerPlotDialogue(plot, "data.txt", "5"));
        E2E_WAIT(plot, "\x1b[?1049h");
      } else {
        E2E_WAIT(plot, "Input Filename: ");
      }
      plot.Signal(end.number);
      const ExitStatus status = plot.WaitForExit();
      EXPECT_EQ(status.code, end.code);
      EXPECT_TRUE(SameTerminalSettings(before, plot.Settings()));
      if (drawing) {
        EXPECT_NE(plot.Output().rfind("\x1b[?1049l"), std::string::npos) << "left in the graph's screen";
      }
    }
  }
}

TEST_F(FaultMatrix, APulledCableInEveryPhaseEndsWithoutSpinning) {
  struct Case {
    const char* name;
    const char* program;
    std::initializer_list<std::string> logger;
    bool live;
    const char* reached;
  } cases[] = {
      {"livelog waiting", LIVELOG_PATH, {"--values", "1.5", "--fast"}, true, "    1 -   1.5 Deg C time: "},
      {"livelog receiving", LIVELOG_PATH, {"--values", "1.5", "--stop-mid-line", "2", "--fast"}, true,
       "    1 -   1.5 Deg C time: "},
      {"dumplog waiting", DUMPLOG_PATH, {"--dump", "--temps", "25", "--press", "enter"}, false, "start dump *****\r\n"},
      {"dumplog receiving", DUMPLOG_PATH, {"--dump", "--curve-records", "1000", "--press", "now"}, false,
       " of 4000 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Logger logger(c.logger);
    PtySession session(e2e::Program(c.program, folder, {"--port", logger.device()}));
    const termios before = session.InitialSettings();
    if (c.live) LiveDialogue(session, "out.txt", "10");
    else DumpDialogue(session, "out.txt");
    E2E_WAIT(session, c.reached);
    // Long enough that a wait which spins would show in the CPU time.
    ::poll(nullptr, 0, 700);
    logger.Unplug();
    E2E_WAIT(session, "was disconnected");
    const ExitStatus status = session.WaitForExit();
    EXPECT_EQ(status.code, 1);
    EXPECT_LT(status.cpu_seconds, 0.5);  // a spinning wait would have burnt the whole 0.7 s
    EXPECT_TRUE(SameTerminalSettings(before, session.Settings()));
    EXPECT_EQ(folder.Read("out.txt"), c.live ? "   1.5\r\n" : "");
  }
}

TEST_F(FaultMatrix, AFullDiskIsRuntimeError101WithEveryEarlierLineKept) {
  // Twelve lines fit; the block of sixteen that fills the buffer does not.
  e2e::Logger logger{"--curve", "--fast"};
  auto options = e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()});
  options.file_size_limit = 12 * 8;
  PtySession live(options);
  LiveDialogue(live, "out.txt", "40");
  const ExitStatus status = live.WaitForExit();
  EXPECT_EQ(status.code, 101);
  EXPECT_THAT(live.Output(), ::testing::ContainsRegex("Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n$"));
  const std::string file = folder.Read("out.txt");
  EXPECT_EQ(file.size(), 12u * 8);
  EXPECT_EQ(CountOf(live.Output(), " Deg C time: "), 15u);  // the sixteenth fails before its line ends

  e2e::Logger dump_logger{"--dump", "--temps", "25,26", "--press", "now"};
  PtySession dump(e2e::Program(DUMPLOG_PATH, folder, {"--port", dump_logger.device()}));
  DumpDialogue(dump, "/dev/full");
  EXPECT_EQ(dump.WaitForExit().code, 101);
}

TEST_F(FaultMatrix, NamesThatCannotBeOpened) {
  folder.Write("readonly.txt", "  21.5\r\n");
  ::chmod(folder.File("readonly.txt").c_str(), 0444);
  ::chmod(folder.path().c_str(), 0777);
  // The unprivileged user may not reach the build folder (a clone in a private folder), so the
  // programs run from copies in the scratch folder, which everybody can enter.
  const std::string programs[] = {folder.Write("livelog", e2e::ScratchFolder::ReadPath(LIVELOG_PATH)),
                                  folder.Write("dumplog", e2e::ScratchFolder::ReadPath(DUMPLOG_PATH))};
  for (const std::string& program : programs) ::chmod(program.c_str(), 0755);
  const char* names[] = {".", "no/such/folder/x.txt", "readonly.txt"};
  for (const char* name : names) {
    for (const std::string& program : programs) {
      SCOPED_TRACE(program + " " + name);
      auto options = e2e::Program(program.c_str(), folder, {"--port", "/dev/null"});
      options.as_unprivileged_user = true;  // root would write a read-only file all the same
      PtySession session(options);
      E2E_WAIT(session, "Input Filename: ");
      session.Send(std::string(name) + "\r");
      E2E_WAIT(session, "Can't open " + std::string(name) + "\r\n");
      EXPECT_EQ(session.WaitForExit().code, 1);
    }
  }
}

TEST_F(FaultMatrix, CharacterDevicesGetEachLineAtOnce) {
  e2e::Logger logger{"--values", "1.5,2.5", "--stop-mid-line", "2", "--fast"};
  PtySession live(e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()}));
  LiveDialogue(live, "/dev/stdout", "10");
  // The second line is on the terminal while the third is still being received.
  E2E_WAIT(live, "   2.5\r\n");
  live.Send("q");
  EXPECT_EQ(live.WaitForExit().code, 0);

  e2e::Logger null_logger{"--values", "1.5,2.5", "--fast"};
  PtySession to_null(e2e::Program(LIVELOG_PATH, folder, {"--port", null_logger.device()}));
  LiveDialogue(to_null, "/dev/null", "2");
  EXPECT_EQ(to_null.WaitForExit().code, 0);
}

TEST_F(FaultMatrix, StandardOutputThatCannotTakeTheReadingsIsAFailureExit) {
  using Output = PtySession::Options::Output;
  // Closed: the system's "invalid handle" (6). A broken pipe: a general failure (162).
  for (const auto& [output, code] : {std::pair{Output::kClosed, 6}, std::pair{Output::kBrokenPipe, 162}}) {
    e2e::Logger logger{"--curve", "--fast"};
    auto options = e2e::Program(LIVELOG_PATH, folder, {"--port", logger.device()});
    options.standard_output = output;
    PtySession live(options);
    LiveDialogue(live, "", "100");
    const ExitStatus status = live.WaitForExit();
    EXPECT_TRUE(status.exited) << status.code << live.Output();
    EXPECT_EQ(status.code, code);
    EXPECT_THAT(live.Output(), ::testing::ContainsRegex("Runtime error [0-9]{3} at"));
  }
}

TEST_F(FaultMatrix, ResizesAndHugePastesDoNotCorruptAnswers) {
  folder.Write("data.txt", "  21.5\r\n  22.5\r\n");
  PtySession plot(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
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
  EXPECT_EQ(plot.WaitForExit().code, 0) << plot.Output();

  PtySession wrong(e2e::Program(PLOTLOG_PATH, folder, {"--display", "none"}));
  E2E_WAIT(wrong, "Input Filename: ");
  wrong.Send(std::string(5000, 'y') + "\r");
  E2E_WAIT(wrong, "Can't open " + std::string(20, 'y') + "\r\n");
  EXPECT_EQ(wrong.WaitForExit().code, 1);
}

}  // namespace
