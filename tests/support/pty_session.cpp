#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

using Options = PtySession::Options;

// The ends of the pipes the program gets; -1 where there is none.
struct ChildEnds {
  int input = -1;                // its reading end becomes standard input
  int unread_output = -1;        // its writing end becomes standard output
  int foreground_request = -1;   // read by the process that holds the foreground
};

// A shell's job control, in small, for a program about to start in the background of its
// terminal: another process group of the session takes the foreground and gives it to the
// program's group when a byte arrives on `request`. Both helpers end when the program does.
bool StartInBackground(int request) {
  const pid_t program = ::getpid();
  int ready[2];
  if (::pipe(ready) != 0) return false;
  const pid_t holder = ::fork();
  if (holder < 0) return false;
  if (holder == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != program) ::_exit(0);
    ::setpgid(0, 0);
    ::signal(SIGTTOU, SIG_IGN);  // it takes the foreground while in the background itself
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    // A member of the program's group whose parent is in another group of the session. Without
    // one the group would be orphaned, and the system would then fail the program's terminal
    // calls instead of stopping it, as it does for any job a shell starts.
    const pid_t member = ::fork();
    if (member == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::setpgid(0, program);
      sigset_t all;
      ::sigfillset(&all);
      ::sigprocmask(SIG_BLOCK, &all, nullptr);
      ::close_range(0, ~0U, 0);
      for (;;) ::pause();
    }
    ::setpgid(member, program);  // made sure of here too, before the program may start
    [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
    ::dup2(request, 3);
    ::close_range(4, ~0U, 0);
    char byte = 0;
    while (::read(3, &byte, 1) == 1) {
      ::tcsetpgrp(STDIN_FILENO, program);
      ::kill(-program, SIGCONT);
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool started = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  return started;
}

bool Redirect(const std::string& path, int flags, int descriptor) {
  const int opened = ::open(path.c_str(), flags, 0666);
  if (opened < 0) return false;
  if (opened != descriptor) {
    ::dup2(opened, descriptor);
    ::close(opened);
  }
  return true;
}

// In the new process: the terminal, the standard descriptors and the limits, then the program.
[[noreturn]] void StartProgram(const Options& options, int slave, const ChildEnds& ends, std::vector<char*>& argv) {
  const int terminal = ::dup(slave);  // login_tty wants a descriptor without close-on-exec
  if (options.terminal == Options::Terminal::kNone) {
    ::setsid();
    for (int descriptor = 0; descriptor <= 2; ++descriptor) ::dup2(terminal, descriptor);
    ::close(terminal);
  } else if (::login_tty(terminal) != 0) {
    ::_exit(125);
  }
  if (options.terminal == Options::Terminal::kBackground && !StartInBackground(ends.foreground_request)) ::_exit(125);
  if (!options.working_directory.empty() && ::chdir(options.working_directory.c_str()) != 0) ::_exit(125);
  for (const std::string& entry : options.environment) ::putenv(const_cast<char*>(entry.c_str()));

  using Input = Options::Input;
  if (options.standard_input == Input::kClosed) ::close(STDIN_FILENO);
  if (options.standard_input == Input::kFile && !Redirect(options.input_file, O_RDONLY, STDIN_FILENO)) ::_exit(125);
  if (options.standard_input == Input::kPipe) ::dup2(ends.input, STDIN_FILENO);

  using Output = Options::Output;
  if (options.standard_output == Output::kClosed) ::close(STDOUT_FILENO);
  if (options.standard_output == Output::kBrokenPipe) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) ::_exit(125);
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
  }
  if (options.standard_output == Output::kFile &&
      !Redirect(options.output_file, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO)) {
    ::_exit(125);
  }
  if (options.standard_output == Output::kUnreadPipe) ::dup2(ends.unread_output, STDOUT_FILENO);
  if (!options.error_file.empty() && !Redirect(options.error_file, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO)) {
    ::_exit(125);
  }

  if (options.file_size_limit > 0) {
    const rlimit limit{static_cast<rlim_t>(options.file_size_limit), static_cast<rlim_t>(options.file_size_limit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (options.as_unprivileged_user && ::geteuid() == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
  }
  // What the test process ignored or blocked is no business of the program's.
  for (int number = 1; number < NSIG; ++number) ::signal(number, SIG_DFL);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

}  // namespace

PtySession::PtySession(const Options& options) {
  winsize size{};
  size.ws_col = options.columns;
  size.ws_row = options.rows;
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Taken before the program runs: read after the fork, it could already be the program's raw keys.
  ::tcgetattr(slave_, &initial_);

  ChildEnds ends;
  int pipe_ends[2];
  if (options.standard_input == Options::Input::kPipe) {
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ends.input = pipe_ends[0];
    input_ = pipe_ends[1];
  }
  if (options.standard_output == Options::Output::kUnreadPipe) {
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    unread_output_ = pipe_ends[0];
    ends.unread_output = pipe_ends[1];
  }
  if (options.terminal == Options::Terminal::kBackground) {
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ends.foreground_request = pipe_ends[0];
    foreground_request_ = pipe_ends[1];
  }

  std::vector<std::string> arguments = options.arguments;
  for (std::string& argument : arguments) {
    if (argument == "{terminal}") argument = TerminalPath();
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::close(master_);
    StartProgram(options, slave_, ends, argv);
  }
  CloseIfOpen(ends.input);
  CloseIfOpen(ends.unread_output);
  CloseIfOpen(ends.foreground_request);
}

PtySession::~PtySession() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  for (int* descriptor : {&master_, &slave_, &input_, &unread_output_, &foreground_request_}) CloseIfOpen(*descriptor);
}

void PtySession::Send(std::string_view keys) {
  std::size_t done = 0;
  while (done < keys.size()) {
    const ssize_t put = ::write(master_, keys.data() + done, keys.size() - done);
    if (put > 0) done += static_cast<std::size_t>(put);
    else if (put < 0 && errno != EINTR) return;
  }
}

void PtySession::WriteInput(std::string_view bytes) {
  std::size_t done = 0;
  while (input_ >= 0 && done < bytes.size()) {
    const ssize_t put = ::write(input_, bytes.data() + done, bytes.size() - done);
    if (put > 0) done += static_cast<std::size_t>(put);
    else if (put < 0 && errno != EINTR) return;
  }
}

void PtySession::CloseInput() { CloseIfOpen(input_); }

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

bool PtySession::Reap(bool report_stop, bool& stopped) {
  int raw = 0;
  rusage usage{};
  const pid_t done = ::wait4(pid_, &raw, WNOHANG | (report_stop ? WUNTRACED : 0), &usage);
  if (done != pid_) return false;
  if (WIFSTOPPED(raw)) {
    stopped = true;
    return false;
  }
  reaped_ = true;
  Drain(std::chrono::milliseconds(0));
  if (WIFEXITED(raw)) status_ = {true, WEXITSTATUS(raw), false};
  else status_ = {false, WTERMSIG(raw), false};
  status_.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return true;
}

ExitStatus PtySession::WaitForExit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!reaped_) {
    Drain(std::chrono::milliseconds(20));
    bool stopped = false;
    if (Reap(false, stopped)) break;
    if (std::chrono::steady_clock::now() > deadline) return {false, -1, true};
  }
  return status_;
}

bool PtySession::WaitForStop(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!reaped_) {
    Drain(std::chrono::milliseconds(20));
    bool stopped = false;
    if (Reap(true, stopped)) return false;
    if (stopped) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
  return false;
}

bool PtySession::Ended() {
  bool stopped = false;
  return reaped_ || Reap(false, stopped);
}

void PtySession::Foreground() {
  if (foreground_request_ < 0) return;
  [[maybe_unused]] const ssize_t put = ::write(foreground_request_, "f", 1);
}

bool PtySession::WaitUntilAsleep(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const std::string stat_path = "/proc/" + std::to_string(pid_) + "/stat";
  while (!reaped_) {
    std::ifstream stat(stat_path);
    std::string line;
    std::getline(stat, line);
    // "pid (name) S ...": the state follows the name, which may hold blanks and parentheses.
    const std::size_t name_end = line.rfind(')');
    if (name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'S') return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    Drain(std::chrono::milliseconds(10));  // a program blocked on a full terminal is not what is meant
  }
  return false;
}

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The descriptors a sleeping process waits for, from the system call it sleeps in: the one it
// reads or writes, or those its poll watches.
std::vector<int> DescriptorsWaitedFor(pid_t pid) {
  std::ifstream call_file("/proc/" + std::to_string(pid) + "/syscall");
  std::string line;
  std::getline(call_file, line);
  std::istringstream fields(line);
  long number = -1;
  unsigned long first = 0;
  unsigned long second = 0;
  if (!(fields >> number >> std::hex >> first >> second)) return {};  // "running"
  if (number == SYS_read || number == SYS_write) return {static_cast<int>(first)};
  bool polls = number == SYS_ppoll;
#ifdef SYS_poll
  polls = polls || number == SYS_poll;
#endif
  if (!polls || second == 0 || second > 64) return {};
  std::vector<pollfd> watched(second);
  const int memory = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (memory < 0) return {};
  const auto size = static_cast<ssize_t>(watched.size() * sizeof(pollfd));
  const bool read = ::pread(memory, watched.data(), static_cast<std::size_t>(size), static_cast<off_t>(first)) == size;
  ::close(memory);
  std::vector<int> descriptors;
  if (read) {
    for (const pollfd& entry : watched) descriptors.push_back(entry.fd);
  }
  return descriptors;
}

}  // namespace

bool PtySession::WaitUntilWaitingOn(int own_descriptor, std::chrono::milliseconds limit) {
  struct stat target {};
  if (::fstat(own_descriptor, &target) != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!reaped_) {
    for (const int descriptor : DescriptorsWaitedFor(pid_)) {
      struct stat waited {};
      const std::string path = "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(descriptor);
      if (::stat(path.c_str(), &waited) == 0 && SameFile(waited, target)) return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    Drain(std::chrono::milliseconds(10));
  }
  return false;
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
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\r') continue;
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

std::string PtySession::TerminalPath() const {
  char name[256];
  return ::ttyname_r(slave_, name, sizeof name) == 0 ? std::string(name) : std::string();
}

bool SameTerminalSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string DrainPipe(int reading_end) {
  ::fcntl(reading_end, F_SETFL, ::fcntl(reading_end, F_GETFL) | O_NONBLOCK);
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(reading_end, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace testing_support
