// The simulator as the tests and the demonstration use it: the built program on its own
// pseudo-terminal, its bytes read as a receiver would read them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kLimitMs = 10000;

// One run of loggersim: its device path, its bytes, its end.
class SimulatorRun {
 public:
  explicit SimulatorRun(std::vector<std::string> arguments) {
    int output[2];
    int input[2];
    if (pipe2(output, O_CLOEXEC) != 0 || pipe2(input, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(input[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      std::vector<char*> argv;
      arguments.insert(arguments.begin(), LOGGERSIM_PATH);
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(LOGGERSIM_PATH, argv.data());
      _exit(127);
    }
    close(output[1]);
    close(input[0]);
    output_ = output[0];
    keys_ = input[1];
    process_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    device_path_ = FirstLine();
  }

  ~SimulatorRun() {
    if (device_ >= 0) close(device_);
    if (!reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(output_);
    close(keys_);
    close(process_);
  }

  const std::string& DevicePath() const { return device_path_; }

  void OpenDevice() {
    device_ = open(device_path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(device_, 0) << device_path_;
  }
  void CloseDevice() {
    close(device_);
    device_ = -1;
  }

  // Reads until the line hangs up (or nothing more comes within the limit).
  std::string ReceiveUntilGone(bool* gone = nullptr) {
    std::string received;
    for (;;) {
      pollfd watched{device_, POLLIN, 0};
      if (poll(&watched, 1, kLimitMs) != 1) break;
      std::array<char, 512> bytes;
      const ssize_t count = read(device_, bytes.data(), bytes.size());
      if (count > 0) {
        received.append(bytes.data(), static_cast<std::size_t>(count));
        continue;
      }
      if (count < 0 && errno == EAGAIN) continue;
      if (gone != nullptr) *gone = true;
      break;
    }
    return received;
  }

  // Exactly `count` bytes, or what came before the line went quiet for the limit.
  std::string Receive(std::size_t count) {
    std::string received;
    while (received.size() < count) {
      pollfd watched{device_, POLLIN, 0};
      if (poll(&watched, 1, kLimitMs) != 1) break;
      char byte;
      const ssize_t got = read(device_, &byte, 1);
      if (got == 1) received.push_back(byte);
      if (got == 0 || (got < 0 && errno != EAGAIN)) break;
    }
    return received;
  }

  // True when something arrives within the time given.
  bool SomethingWithin(int milliseconds) {
    pollfd watched{device_, POLLIN, 0};
    return poll(&watched, 1, milliseconds) == 1;
  }

  void PressEnter() { ASSERT_EQ(write(keys_, "\n", 1), 1); }
  void Signal(int number) { kill(pid_, number); }

  // The exit status, or -1 when it did not end within the limit.
  int ExitCode() {
    pollfd watched{process_, POLLIN, 0};
    if (poll(&watched, 1, kLimitMs) != 1) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string FirstLine() {
    std::string line;
    char c;
    for (;;) {
      pollfd watched{output_, POLLIN, 0};
      if (poll(&watched, 1, kLimitMs) != 1 || read(output_, &c, 1) != 1 || c == '\n') return line;
      line.push_back(c);
    }
  }

  pid_t pid_ = -1;
  int process_ = -1;
  int output_ = -1;
  int keys_ = -1;
  int device_ = -1;
  bool reaped_ = false;
  std::string device_path_;
};

struct StreamCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string expected;
};

void ExpectSent(const StreamCase& c) {
  SCOPED_TRACE(c.what);
  std::vector<std::string> arguments = c.arguments;
  arguments.push_back("--unplug-at-end");  // so that the end of what was sent can be seen
  SimulatorRun run(arguments);
  ASSERT_EQ(run.DevicePath().rfind("/dev/", 0), 0u) << "first line: " << run.DevicePath();
  run.OpenDevice();
  bool gone = false;
  EXPECT_EQ(run.ReceiveUntilGone(&gone), c.expected);
  EXPECT_TRUE(gone);
  EXPECT_EQ(run.ExitCode(), 0);
}

TEST(LoggersimTest, LiveStreamLinesAreSentByteForByte) {
  const std::vector<StreamCase> cases = {
      {"a list, as written", {"--values", "23.5,-4,+2 1.5", "--fast"}, "23.5\r\n-4\r\n+2 1.5\r\n"},
      {"at the line's own pace", {"--values", "1,2"}, "1\r\n2\r\n"},
      {"a list repeated up to a count",
       {"--values", "1,2", "--repeat", "--count", "5", "--fast"},
       "1\r\n2\r\n1\r\n2\r\n1\r\n"},
      {"bad lines",
       {"--values", "1,2,3,4", "--bad-every", "2", "--bad-text", "12/05", "--fast"},
       "1\r\n12/05\r\n3\r\n12/05\r\n"},
      {"the curve",
       {"--base", "0", "--swing", "10", "--period", "4", "--count", "4", "--fast"},
       "0.0\r\n10.0\r\n0.0\r\n-10.0\r\n"},
      {"stopped in the middle of a line",
       {"--base", "0", "--swing", "10", "--period", "4", "--count", "2", "--stop-mid-line", "3",
        "--fast"},
       "0.0\r\n10.0\r\n0.0"},
      {"lines ended by a carriage return alone",
       {"--values", "5,6", "--line-end", "cr", "--fast"},
       "5\r6\r"},
      {"the cable pulled after some bytes",
       {"--values", "23.5", "--repeat", "--count", "100", "--fast", "--unplug-after", "10"},
       "23.5\r\n23.5"},
  };
  for (const StreamCase& c : cases) ExpectSent(c);
}

TEST(LoggersimTest, LiveStreamFromAReadingFile) {
  char path[] = "/tmp/loggersim_readingsXXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  const std::string contents = "  23.5\r\n -12.0\r\n\r\n   0.0\r\n";
  ASSERT_EQ(write(file, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
  close(file);
  ExpectSent({"a reading file", {"--file", path, "--fast"}, "23.5\r\n-12.0\r\n0.0\r\n"});
  unlink(path);
}

TEST(LoggersimTest, DumpBlockIsSentByteForByte) {
  using namespace std::string_literals;
  const std::vector<StreamCase> cases = {
      {"records from temperatures",
       {"--dump", "--temps", "25,-24.5", "--press", "now", "--fast"},
       "\x08\x00\x32\x00\x0C\x10\xCE\xFF\x04\x10"s},
      {"no records", {"--dump", "--press", "now", "--fast"}, "\x00\x00"s},
      {"raw record bytes under a count of its own",
       {"--dump", "--records", "01 02 03", "--count-bytes", "8", "--press", "now", "--fast"},
       "\x08\x00\x01\x02\x03"s},
      {"records from the curve, another denominator, pressed after a delay",
       {"--dump", "--curve-records", "2", "--base", "25", "--swing", "0", "--denominator", "4",
        "--press", "30"},
       "\x08\x00\x32\x00\x03\x04\x32\x00\x03\x04"s},
  };
  for (const StreamCase& c : cases) ExpectSent(c);
}

TEST(LoggersimTest, DumpBlockWaitsForTheButton) {
  SimulatorRun run({"--dump", "--temps", "25", "--fast", "--unplug-at-end"});
  run.OpenDevice();
  EXPECT_FALSE(run.SomethingWithin(200)) << "nothing before the button";
  run.PressEnter();
  EXPECT_EQ(run.ReceiveUntilGone(), std::string("\x04\x00\x32\x00\x0C\x10", 6));
  EXPECT_EQ(run.ExitCode(), 0);
}

TEST(LoggersimTest, PullsTheCableOnSignal) {
  SimulatorRun run({"--values", "1", "--repeat", "--fast"});
  run.OpenDevice();
  EXPECT_EQ(run.Receive(6), "1\r\n1\r\n");
  run.Signal(SIGUSR1);
  bool gone = false;
  run.ReceiveUntilGone(&gone);
  EXPECT_TRUE(gone);
  EXPECT_EQ(run.ExitCode(), 0);
}

TEST(LoggersimTest, EndsWhenTheReceiverClosesTheDeviceOrOnARequestToEnd) {
  {
    SimulatorRun run({"--values", "1", "--fast"});
    run.OpenDevice();
    EXPECT_EQ(run.Receive(3), "1\r\n");
    run.CloseDevice();
    EXPECT_EQ(run.ExitCode(), 0);
  }
  for (const int number : {SIGTERM, SIGINT}) {
    SimulatorRun run({"--values", "1"});
    run.Signal(number);
    EXPECT_EQ(run.ExitCode(), 0) << "signal " << number;
  }
}

TEST(LoggersimTest, AWrongOptionIsRefused) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--no-such-option"},
                                                    {"--count", "many"},
                                                    {"--fast=yes"},
                                                    {"--dump", "--temps", "200"},
                                                    {"--temps", "1", "--records", "00"}}) {
    SimulatorRun run(arguments);
    EXPECT_EQ(run.DevicePath(), "");
    EXPECT_EQ(run.ExitCode(), 2) << arguments[0];
  }
}

}  // namespace
