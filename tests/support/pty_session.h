// Runs a program in a pseudo-terminal of its own, as a person at a terminal would: the program
// gets the terminal as its controlling terminal and as its standard input and output. The test
// types keys, waits for text, and looks at the exit status and at what is left in the
// terminal's input queue afterwards. The program can also be started as a shell starts a job in
// the background, or with no terminal at all, and its standard descriptors pointed elsewhere.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using namespace std::chrono_literals;

struct ExitStatus {
  bool exited = false;  // false: ended by a signal, or still running at the time-out
  int code = -1;        // the exit code, or the signal number when !exited
  bool timed_out = false;
  double cpu_seconds = 0;  // user and system time the program used
};

class PtySession {
 public:
  struct Options {
    // arguments[0] is the program's path. An argument "{terminal}" stands for the terminal's
    // device, which is known only once the session has opened it.
    std::vector<std::string> arguments;
    std::vector<std::string> environment; // extra NAME=VALUE entries
    std::string working_directory;
    unsigned short columns = 80;
    unsigned short rows = 25;
    // How the program stands to the terminal. kForeground: its controlling terminal, in the
    // foreground, as typed at a shell prompt. kBackground: its controlling terminal, but another
    // process group holds the foreground, as after "program &", until Foreground() hands it
    // over. kNone: no controlling terminal at all (a session of its own, as under setsid); the
    // terminal is then only where standard output and standard error go, unless redirected.
    enum class Terminal { kForeground, kBackground, kNone };
    Terminal terminal = Terminal::kForeground;
    // Standard input: the terminal, closed, the file input_file, or a pipe that the session
    // holds open until CloseInput() (WriteInput() puts bytes into it).
    enum class Input { kTerminal, kClosed, kFile, kPipe };
    Input standard_input = Input::kTerminal;
    std::string input_file;
    // Where standard output goes: the terminal, closed, a pipe whose reader has gone, the file
    // output_file, or a pipe that nothing reads while the program runs (UnreadOutput()).
    enum class Output { kTerminal, kClosed, kBrokenPipe, kFile, kUnreadPipe };
    Output standard_output = Output::kTerminal;
    std::string output_file;
    std::string error_file;             // standard error into this file instead of the terminal
    bool as_unprivileged_user = false;  // drop root, so that permission bits count
    // Bytes, as a shell's "ulimit -f" sets it: a write beyond it fails, and SIGXFSZ is sent to
    // the program with its default action (which ends a program that does not take it).
    long file_size_limit = 0;
  };

  explicit PtySession(const Options& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Send(std::string_view keys);
  // Waits until the output holds the text (after `from`, a position in Output()).
  bool WaitFor(std::string_view text, std::chrono::milliseconds limit = 10s, std::size_t from = 0);
  ExitStatus WaitForExit(std::chrono::milliseconds limit = 10s);
  void Signal(int number);
  void Resize(unsigned short columns, unsigned short rows);

  // Waits until job control has stopped the program; false when it ended or the limit passed.
  bool WaitForStop(std::chrono::milliseconds limit = 10s);
  // What a shell's "fg" does for a program started with Terminal::kBackground: its process group
  // gets the terminal's foreground, then SIGCONT.
  void Foreground();
  // Waits until the program sleeps in a blocking call: neither running nor stopped.
  bool WaitUntilAsleep(std::chrono::milliseconds limit = 10s);
  // Waits until the program sleeps waiting for the file that `own_descriptor` (a descriptor of
  // the test's) stands for, the same pipe, fifo or device: in a read or write of it, or in a poll
  // that watches it.
  bool WaitUntilWaitingOn(int own_descriptor, std::chrono::milliseconds limit = 10s);
  // Whether the program has ended (it is reaped then; WaitForExit gives its status).
  bool Ended();

  // With Input::kPipe.
  void WriteInput(std::string_view bytes);
  void CloseInput();
  int InputPipe() const { return input_; }
  // With Output::kUnreadPipe: the pipe's reading end, which the session never reads itself.
  int UnreadOutput() const { return unread_output_; }

  // Everything the program wrote so far, with the terminal's own CR before LF folded away.
  std::string Output();
  std::string RawOutput();
  // Bytes typed and still unread in the terminal's input queue.
  int UnreadInput() const;
  termios Settings() const;
  // The terminal's settings as they were before the program started: what it must leave behind.
  const termios& InitialSettings() const { return initial_; }
  // The terminal's device, as the program could name it.
  std::string TerminalPath() const;
  pid_t pid() const { return pid_; }

 private:
  void Drain(std::chrono::milliseconds wait);
  // Reaps the program without waiting; true once it has ended. Stops are reported when asked.
  bool Reap(bool report_stop, bool& stopped);

  int master_ = -1;
  int slave_ = -1;  // kept open so the terminal and its queues outlive the program
  int input_ = -1;  // the writing end of Input::kPipe
  int unread_output_ = -1;
  int foreground_request_ = -1;  // to the process that holds the foreground for kBackground
  pid_t pid_ = -1;
  termios initial_{};
  bool reaped_ = false;
  ExitStatus status_{};
  std::string output_;
};

// True when the two settings agree on everything a program might leave changed.
bool SameTerminalSettings(const termios& a, const termios& b);

// Everything waiting in a pipe, from its reading end, without waiting for more.
std::string DrainPipe(int reading_end);

}  // namespace testing_support
