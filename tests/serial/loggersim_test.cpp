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

// Every wait in these tests gives up after this many milliseconds, whether it waits for a byte, a
// line or the end of the process. A silent simulator then fails its test instead of hanging it.
constexpr int kLimitMs = 10000;

// One run of loggersim: its device path, its bytes, its end.
class SimulatorRun {
 public:
  // Starts loggersim as a child with its standard input and output on two pipes, then waits for
  // its first line, which is kept as the device path. The path is empty when nothing came within
  // the limit or the output ended first.
  explicit SimulatorRun(std::vector<std::string> arguments) {
    int output[2];
    int input[2];
    if (pipe2(output, O_CLOEXEC) != 0 || pipe2(input, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(input[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      std::vector<char*> argv;
      // argv[0] is the program's path, as execv expects. The strings belong to the child's copy of
      // the vector until execv replaces the process.
      arguments.insert(arguments.begin(), LOGGERSIM_PATH);
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(LOGGERSIM_PATH, argv.data());
      _exit(127);
    }
    // The parent closes the child's ends of the pipes, so that reading the output pipe sees its
    // end once loggersim exits.
    close(output[1]);
    close(input[0]);
    output_ = output[0];
    keys_ = input[1];
    // A pidfd becomes readable when the child ends, which lets ExitCode wait on it with poll and
    // the limit instead of blocking in waitpid.
    process_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    device_path_ = FirstLine();
  }

  // A run that ExitCode has not reaped is killed and waited for, so no simulator outlives its
  // test.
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
    // O_NONBLOCK makes a read return EAGAIN instead of blocking, and every read is guarded by poll
    // with the limit. O_NOCTTY keeps the device from becoming the test's controlling terminal.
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

  // Sends a line end on the simulator's standard input. In dump mode the block waits for this as
  // its button.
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
  // Reads one byte at a time, so nothing past the first line end is taken from the pipe. The line
  // end itself is not kept.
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

// --unplug-at-end makes the simulator hang up after its last byte, so ReceiveUntilGone returns
// exactly what was sent and gone must be true.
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
  // The file's leading blanks and its empty line are not sent.
  ExpectSent({"a reading file", {"--file", path, "--fast"}, "23.5\r\n-12.0\r\n0.0\r\n"});
  unlink(path);
}

TEST(LoggersimTest, DumpBlockIsSentByteForByte) {
  using namespace std::string_literals;
  // Each block starts with a two-byte count, low byte first. Two records of four bytes give 8, no
  // records give 0, and --count-bytes 8 sets the count whatever the record bytes come to.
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
  // Nothing may arrive within 200 ms before Enter is pressed. After it, the block holds one record
  // under a count of 4.
  EXPECT_FALSE(run.SomethingWithin(200)) << "nothing before the button";
  run.PressEnter();
  EXPECT_EQ(run.ReceiveUntilGone(), std::string("\x04\x00\x32\x00\x0C\x10", 6));
  EXPECT_EQ(run.ExitCode(), 0);
}

TEST(LoggersimTest, PullsTheCableOnSignal) {
  SimulatorRun run({"--values", "1", "--repeat", "--fast"});
  run.OpenDevice();
  // Six bytes are the first two lines.
  EXPECT_EQ(run.Receive(6), "1\r\n1\r\n");
  // SIGUSR1 pulls the cable: the receiver sees a hang-up, and the simulator still exits with 0.
  run.Signal(SIGUSR1);
  bool gone = false;
  run.ReceiveUntilGone(&gone);
  EXPECT_TRUE(gone);
  EXPECT_EQ(run.ExitCode(), 0);
}

// Closing the device after one line ends the run with 0. SIGTERM and SIGINT do the same even
// before any receiver has opened the device.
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
  // Each of these gives no first line and exit code 2: an unknown option, a count that is not a
  // number, a value given to a flag, a temperature no record can hold, and temperatures given
  // together with raw records.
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

// The cable pulled and plugged in again, the device named by a link that follows it.
#include <sys/inotify.h>
#include <sys/stat.h>

#include <cstring>

#include "tests/support/scratch_folder.h"

namespace {

// What happens to one name in a folder: "gone" (removed), "back" (renamed into place: a link
// put there whole), or "" when nothing happened to it within the limit.
class NameWatch {
 public:
  // Watches the folder, not the path itself, so that the name being removed and a link renamed
  // into its place both show. The path is split at its last slash.
  explicit NameWatch(const std::string& path)
      : folder_(path.substr(0, path.rfind('/'))), name_(path.substr(path.rfind('/') + 1)) {
    watch_ = inotify_init1(IN_CLOEXEC);
    EXPECT_GE(inotify_add_watch(watch_, folder_.c_str(),
                                IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM),
              0);
  }
  ~NameWatch() { close(watch_); }

  // Works through the events already read before reading more. Each inotify_event is followed by
  // len bytes of name, so at_ moves past both. Events without a name, or for another name, are
  // skipped.
  std::string NextChange() {
    for (;;) {
      while (at_ < filled_) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer_.data() + at_);
        at_ += sizeof(inotify_event) + event->len;
        if (event->len == 0 || name_ != event->name) continue;
        if ((event->mask & IN_DELETE) != 0) return "gone";
        if ((event->mask & IN_MOVED_TO) != 0) return "back";
        return "other";  // made in place, or moved away: a reader could find it half made
      }
      pollfd watched{watch_, POLLIN, 0};
      if (poll(&watched, 1, kLimitMs) != 1) return "";
      const ssize_t count = read(watch_, buffer_.data(), buffer_.size());
      if (count <= 0) return "";
      filled_ = static_cast<std::size_t>(count);
      at_ = 0;
    }
  }

 private:
  std::string folder_;
  std::string name_;
  int watch_ = -1;
  // Aligned for inotify_event, so the events can be used in place in the buffer.
  alignas(inotify_event) std::array<char, 4096> buffer_{};
  std::size_t filled_ = 0;
  std::size_t at_ = 0;
};

bool Exists(const std::string& path) {
  struct stat found{};
  // lstat, not stat, so a link whose device has gone still counts as existing.
  return lstat(path.c_str(), &found) == 0;
}

// Each plug-in period on its own: the bytes up to the pull are counted from the plug-in, the line
// the pull cut comes again whole, and after the last replug the cable stays in until the end.
TEST(LoggersimTest, ThePluggedInAgainDeviceKeepsItsNameAndEveryLine) {
  // Each period is cut after 5 bytes, 1 CR LF (3 bytes) and 2 CR (2 bytes). The next period starts
  // again with the cut line, whole. After the third replug the cable stays in until the end.
  SimulatorRun run({"--values", "1,2,3,4,5,6,7,8,9", "--fast", "--unplug-after", "5",
                    "--replug-after", "0.05", "--replug-times", "3", "--unplug-at-end"});
  const std::string link = run.DevicePath();
  // A replugging run names its device by a link outside /dev, in a folder that loggersim makes for
  // it.
  ASSERT_NE(link.rfind("/dev/", 0), 0u) << "a link of loggersim's own: " << link;
  NameWatch watch(link);
  const std::vector<std::string> periods = {"1\r\n2\r", "2\r\n3\r", "3\r\n4\r",
                                            "4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"};
  for (std::size_t period = 0; period < periods.size(); ++period) {
    SCOPED_TRACE("plug-in " + std::to_string(period + 1));
    run.OpenDevice();
    bool gone = false;
    EXPECT_EQ(run.ReceiveUntilGone(&gone), periods[period]);
    EXPECT_TRUE(gone);
    run.CloseDevice();
    EXPECT_EQ(watch.NextChange(), "gone");
    // After every period but the last, the link comes back by a rename, so a reader never finds it
    // half made.
    if (period + 1 < periods.size()) {
      EXPECT_EQ(watch.NextChange(), "back");
    }
  }
  EXPECT_EQ(run.ExitCode(), 0);
  // At the end both the link and the folder made for it are gone.
  EXPECT_FALSE(Exists(link));
  EXPECT_FALSE(Exists(link.substr(0, link.rfind('/')))) << "the folder made for the link";
}

TEST(LoggersimTest, ALinkWhereAskedReplacesAnOldLinkButNothingElse) {
  testing_support::ScratchFolder folder;
  const std::string link = folder.File("logger");
  // A link already at the asked place is replaced by one pointing into /dev/pts, and that link is
  // removed when the run ends.
  ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
  {
    SimulatorRun run({"--values", "7", "--fast", "--link", link, "--unplug-at-end"});
    EXPECT_EQ(run.DevicePath(), link);
    std::array<char, 128> target{};
    ASSERT_GT(readlink(link.c_str(), target.data(), target.size() - 1), 0);
    EXPECT_EQ(std::string(target.data()).rfind("/dev/pts/", 0), 0u) << target.data();
    run.OpenDevice();
    EXPECT_EQ(run.ReceiveUntilGone(), "7\r\n");
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_FALSE(Exists(link));
  }
  const std::string file = folder.Write("readings.txt", "  23.5\r\n");
  // A regular file at the asked place is refused with exit code 1, not the 2 of a wrong option,
  // and its contents are left as they were.
  SimulatorRun refused({"--values", "7", "--link", file});
  EXPECT_EQ(refused.DevicePath(), "");
  EXPECT_EQ(refused.ExitCode(), 1);
  EXPECT_EQ(folder.Read("readings.txt"), "  23.5\r\n");
}

// A replay goes line for line, as the reading file is read: CR LF, CR or LF ends a line, a
// Ctrl-Z ends the file, and a line with no reading keeps its place as a bad line.
TEST(LoggersimTest, AReplayedReadingFileKeepsEveryLineInItsPlace) {
  using namespace std::string_literals;
  struct ReplayCase {
    const char* what;
    std::string contents;
    std::vector<std::string> more_arguments;
    std::string expected;
  };
  // A line with no reading, an empty line among them, is sent as ERR unless --bad-text gives
  // another text. Leading blanks are dropped, every line goes out ending in CR LF, and a value
  // longer than the field goes out whole.
  const std::vector<ReplayCase> cases = {
      {"readings and the lines that held none",
       "  23.5\r\n  ----\r\n -12.0\r\n",
       {},
       "23.5\r\nERR\r\n-12.0\r\n"},
      {"an empty line is a line", "  23.5\r\n\r\n   1.0\r\n", {}, "23.5\r\nERR\r\n1.0\r\n"},
      {"lines ended by CR alone or LF alone, the last by nothing",
       "  23.5\r  24.0\n  24.5",
       {},
       "23.5\r\n24.0\r\n24.5\r\n"},
      {"nothing after a Ctrl-Z", "  23.5\r\n\x1A  99.9\r\n"s, {}, "23.5\r\n"},
      {"a bad line of one's own choosing", "  ----\r\n   2.5\r\n", {"--bad-text", "12/05"},
       "12/05\r\n2.5\r\n"},
      {"values longer than the field", "123456.7\r\n", {}, "123456.7\r\n"},
  };
  testing_support::ScratchFolder folder;
  for (const ReplayCase& c : cases) {
    // Each case writes the same file name, over the file from the case before.
    std::vector<std::string> arguments = {"--replay", folder.Write("replayed.txt", c.contents),
                                          "--fast"};
    arguments.insert(arguments.end(), c.more_arguments.begin(), c.more_arguments.end());
    ExpectSent({c.what, arguments, c.expected});
  }
}

TEST(LoggersimTest, ReplugOptionsThatCannotWorkAreRefused) {
  // Options that cannot work together, or that have a wrong value, are refused: a replug with no
  // unplug, a replug count with no replug delay, a dump with replugging, a negative delay, a
  // replug count of zero and an empty link. Each must give no device path and exit code 2.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--replug-after", "1"},
        {"--unplug-after", "5", "--replug-times", "2"},
        {"--dump", "--unplug-after", "5", "--replug-after", "1"},
        {"--unplug-after", "5", "--replug-after", "-1"},
        {"--unplug-after", "5", "--replug-after", "1", "--replug-times", "0"},
        {"--link", ""},
        {"--replay", "/tmp", "--values", "1"}}) {
    SimulatorRun run(arguments);
    EXPECT_EQ(run.DevicePath(), "");
    EXPECT_EQ(run.ExitCode(), 2) << arguments[0] << " " << arguments[1];
  }
}

}  // namespace
