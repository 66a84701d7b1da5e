/*
 * Starts the simulator as a child process and reads its first line of output, the device name,
 * through a pipe before the constructor returns. The destructor ends the child with SIGTERM and
 * waits for it.
 */
#include "bench/support/logger_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace bench {

LoggerProcess::LoggerProcess(const std::string& path, const std::vector<std::string>& arguments) {
  int output[2];
  // O_CLOEXEC keeps the pipe ends out of the exec'd program; the copy made by dup2 onto standard
  // output does not carry the flag.
  if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // words is non-const because execv takes char*; it stays alive until execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    ::setsid();  // the pseudo-terminal it opens must not become anyone's controlling terminal
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(output[1]);
  // The loop stops at a newline, after 10 s without a byte, at end of file or on a read error.
  // Whatever came before is kept as the device.
  for (;;) {
    pollfd ready{output[0], POLLIN, 0};
    char c = 0;
    if (::poll(&ready, 1, 10000) <= 0 || ::read(output[0], &c, 1) != 1 || c == '\n') break;
    device_.push_back(c);
  }
  ::close(output[0]);
  // An empty name covers a child that printed nothing, failed to exec, or timed out.
  if (device_.empty()) throw std::runtime_error("loggersim printed no device (" + path + ")");
}

LoggerProcess::~LoggerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

}  // namespace bench
