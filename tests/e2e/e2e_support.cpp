/*
 * Shared helpers for the end-to-end tests. Program builds the launch options for a program under
 * test, running in a scratch folder, and the dialogue helpers type answers only after each prompt
 * is seen. Logger runs the datalogger simulator as a child process, reads the device name from its
 * first output line, presses its button through a pipe and ends it with SIGTERM when destroyed.
 */
#include "tests/e2e/e2e_support.h"

#include <fcntl.h>
#include <unistd.h>


namespace e2e {

testing_support::PtySession::Options Program(const char* path, const ScratchFolder& folder,
                                             std::initializer_list<std::string> arguments) {
  return Program(path, folder, std::vector<std::string>(arguments));
}

testing_support::PtySession::Options Program(const char* path, const ScratchFolder& folder,
                                             const std::vector<std::string>& arguments) {
  testing_support::PtySession::Options options;
  options.arguments.push_back(path);
  for (const std::string& argument : arguments) options.arguments.push_back(argument);
  options.working_directory = folder.path();
  // Only these three variables are passed; the two display variables are present but set to empty.
  options.environment = {"TERM=xterm", "DISPLAY=", "WAYLAND_DISPLAY="};
  return options;
}

void AnswerPlotDialogue(testing_support::PtySession& plot, const std::string& name, const std::string& interval) {
  E2E_WAIT(plot, "Input Filename: ");
  plot.Send(name + "\r");
  E2E_WAIT(plot, "y/n?");
  plot.Send("n\r");
  E2E_WAIT(plot, "Seconds between data points: ");
  plot.Send(interval + "\r");
}

void AnswerWhileAsked(testing_support::PtySession& session,
                      const std::vector<std::pair<std::string, std::string>>& questions_and_answers) {
  std::size_t from = 0;
  for (const auto& [question, answer] : questions_and_answers) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Short 50 ms waits let the loop notice a program that has ended instead of blocking. Each
    // search starts after the previous question, so a repeated prompt is not matched twice.
    while (!session.WaitFor(question, std::chrono::milliseconds(50), from)) {
      // Ending early is not a failure here; the caller judges the exit.
      if (session.Ended()) return;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "never saw: " << question << "\n" << session.Output();
    }
    // Moves the search start past this question. A question found at 10 with 16 characters makes
    // the next search start at 26.
    from = session.Output().find(question, from) + question.size();
    session.Send(answer + "\r");
  }
}

}  // namespace e2e

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <stdexcept>
#include <vector>

namespace e2e {

Logger::Logger(std::initializer_list<std::string> arguments) : Logger(std::vector<std::string>(arguments)) {}

Logger::Logger(const std::vector<std::string>& arguments) {
  int input[2];
  int output[2];
  // Close-on-exec keeps these pipe ends out of the simulator. The copies that dup2 makes onto
  // stdin and stdout are not marked, so they stay open.
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> words{LOGGERSIM_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers point into words, which stays alive until after execv in the child.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    ::setsid();  // no controlling terminal of the test's: the pty it opens must not become one
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(output[1]);
  // The write end is kept so Press can signal the simulator later.
  to_logger_ = input[1];
  // The first line is the device.
  char c = 0;
  for (;;) {
    pollfd ready{output[0], POLLIN, 0};
    // Each byte may take up to 10 seconds. A timeout, an end of file or an error stops the read,
    // leaving whatever name was read so far.
    if (::poll(&ready, 1, 10000) <= 0 || ::read(output[0], &c, 1) != 1) break;
    if (c == '\n') break;
    device_.push_back(c);
  }
  ::close(output[0]);
  if (device_.empty()) throw std::runtime_error("loggersim printed no device");
}

Logger::~Logger() {
  // Closing the pipe before the signal means the simulator sees the end of its input.
  if (to_logger_ >= 0) ::close(to_logger_);
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

void Logger::Press() {
  // The result is deliberately ignored; a failed write only shows up later as a dump that never
  // starts.
  [[maybe_unused]] const ssize_t put = ::write(to_logger_, "\n", 1);
}

// The simulator treats SIGUSR1 as the cable being pulled.
void Logger::Unplug() { ::kill(pid_, SIGUSR1); }

int Logger::WaitForEnd(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // WNOHANG returns at once if the child is still running. Once it has been reaped, pid_ is
    // cleared so the destructor neither signals nor waits for it.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // Death by a signal is reported as 128 plus its number, so SIGTERM gives 143.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ::poll(nullptr, 0, 20);
  }
  // The child is still running; the destructor will end it.
  return -1;
}

}  // namespace e2e
