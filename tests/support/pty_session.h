// Runs a program in a pseudo-terminal of its own, as a person at a terminal would: the program
// gets the terminal as its controlling terminal and as its standard input and output. The test
// types keys, waits for text, and looks at the exit status and at what is left in the
// terminal's input queue afterwards.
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
    std::vector<std::string> arguments;   // arguments[0] is the program's path
    std::vector<std::string> environment; // extra NAME=VALUE entries
    std::string working_directory;
    unsigned short columns = 80;
    unsigned short rows = 25;
    // Where standard output goes; the terminal stays the program's console either way.
    enum class Output { kTerminal, kClosed, kBrokenPipe };
    Output standard_output = Output::kTerminal;
    bool as_unprivileged_user = false;  // drop root, so that permission bits count
    long file_size_limit = 0;           // bytes; writes beyond it fail as on a full disk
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

  // Everything the program wrote so far, with the terminal's own CR before LF folded away.
  std::string Output();
  std::string RawOutput();
  // Bytes typed and still unread in the terminal's input queue.
  int UnreadInput() const;
  termios Settings() const;
  // The terminal's settings as they were before the program started: what it must leave behind.
  const termios& InitialSettings() const { return initial_; }
  pid_t pid() const { return pid_; }

 private:
  void Drain(std::chrono::milliseconds wait);

  int master_ = -1;
  int slave_ = -1;  // kept open so the terminal and its queues outlive the program
  pid_t pid_ = -1;
  termios initial_{};
  bool reaped_ = false;
  ExitStatus status_{};
  std::string output_;
};

// True when the two settings agree on everything a program might leave changed.
bool SameTerminalSettings(const termios& a, const termios& b);

}  // namespace testing_support
