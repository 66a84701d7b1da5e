#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testing_support {

PtySession::PtySession(const Options& options) {
  winsize size{};
  size.ws_col = options.columns;
  size.ws_row = options.rows;
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Taken before the program runs: read after the fork, it could already be the program's raw keys.
  ::tcgetattr(slave_, &initial_);

  std::vector<char*> argv;
  for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int child_slave = ::dup(slave_);  // login_tty wants a descriptor without close-on-exec
    ::close(master_);
    if (::login_tty(child_slave) != 0) ::_exit(125);
    if (!options.working_directory.empty() && ::chdir(options.working_directory.c_str()) != 0) ::_exit(125);
    for (const std::string& entry : options.environment) ::putenv(const_cast<char*>(entry.c_str()));
    if (options.standard_output == Options::Output::kClosed) ::close(STDOUT_FILENO);
    if (options.standard_output == Options::Output::kBrokenPipe) {
      int pipe_ends[2];
      if (::pipe(pipe_ends) != 0) ::_exit(125);
      ::dup2(pipe_ends[1], STDOUT_FILENO);
      ::close(pipe_ends[0]);
      ::close(pipe_ends[1]);
    }
    if (options.file_size_limit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead, as on a full disk
      const rlimit limit{static_cast<rlim_t>(options.file_size_limit), static_cast<rlim_t>(options.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.as_unprivileged_user && ::geteuid() == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
    }
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

void PtySession::Send(std::string_view keys) {
  std::size_t done = 0;
  while (done < keys.size()) {
    const ssize_t put = ::write(master_, keys.data() + done, keys.size() - done);
    if (put > 0) done += static_cast<std::size_t>(put);
    else if (put < 0 && errno != EINTR) return;
  }
}

void PtySession::Drain(std::chrono::milliseconds wait) {
  pollfd ready{master_, POLLIN, 0};
  if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) return;
    output_.append(buffer, static_cast<std::size_t>(got));
    pollfd more{master_, POLLIN, 0};
    if (::poll(&more, 1, 0) <= 0) return;
  }
}

bool PtySession::WaitFor(std::string_view text, std::chrono::milliseconds limit, std::size_t from) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const std::string seen = Output();
    if (seen.size() > from && seen.find(text, from) != std::string::npos) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    Drain(std::min(left, std::chrono::milliseconds(50)));
  }
}

ExitStatus PtySession::WaitForExit(std::chrono::milliseconds limit) {
  if (reaped_) return status_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    Drain(std::chrono::milliseconds(20));
    int raw = 0;
    rusage usage{};
    const pid_t done = ::wait4(pid_, &raw, WNOHANG, &usage);
    if (done == pid_) {
      reaped_ = true;
      Drain(std::chrono::milliseconds(0));
      if (WIFEXITED(raw)) status_ = {true, WEXITSTATUS(raw), false};
      else status_ = {false, WTERMSIG(raw), false};
      status_.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
      return status_;
    }
    if (std::chrono::steady_clock::now() > deadline) return {false, -1, true};
  }
}

void PtySession::Signal(int number) { ::kill(pid_, number); }

void PtySession::Resize(unsigned short columns, unsigned short rows) {
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  ::ioctl(master_, TIOCSWINSZ, &size);  // the program gets its SIGWINCH from the terminal
}

std::string PtySession::RawOutput() {
  Drain(std::chrono::milliseconds(0));
  return output_;
}

std::string PtySession::Output() {
  std::string folded;
  const std::string raw = RawOutput();
  folded.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Output processing turns the program's CR LF into CR CR LF; fold that back.
    if (raw[i] == '\r' && i + 2 < raw.size() + 1 && i + 1 < raw.size() && raw[i + 1] == '\r') continue;
    folded.push_back(raw[i]);
  }
  return folded;
}

int PtySession::UnreadInput() const {
  int count = 0;
  ::ioctl(slave_, FIONREAD, &count);
  return count;
}

termios PtySession::Settings() const {
  termios settings{};
  ::tcgetattr(slave_, &settings);
  return settings;
}

bool SameTerminalSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace testing_support
