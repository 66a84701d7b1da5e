// A program waiting for the datalogger must not spend the processor while nothing comes: the
// receiver waits 5 seconds for bytes that never arrive, and the time it used must stay under
// 10 ms. The waiting program is a child, so its use can be measured alone.
//
// Usage: serial_wait_bench [SECONDS]   (default 5)
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "common/console_dialogue.h"
#include "serial/com_receiver.h"

namespace {

constexpr double kLimitMilliseconds = 10.0;

// The child: a receiver as livelog holds it, with a console whose input never has a key.
[[noreturn]] void WaitAsReceiver(const char* device, int no_keys) {
  setsid();  // no controlling terminal: the console falls back to standard input and output
  dup2(no_keys, STDIN_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY);
  dup2(nowhere, STDOUT_FILENO);
  common::ConsoleDialogue console;
  serial::ComReceiver receiver(console, device);
  console.OpenConsole();
  receiver.ComOpen();
  receiver.WaitForByteOrKey();
  _exit(3);  // something came: the measurement is void
}

double Milliseconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  const int line = posix_openpt(O_RDWR | O_NOCTTY);
  std::array<char, 128> device{};
  if (line < 0 || grantpt(line) != 0 || unlockpt(line) != 0 ||
      ptsname_r(line, device.data(), device.size()) != 0) {
    std::perror("serial_wait_bench: pseudo-terminal");
    return 1;
  }
  int keys[2];
  if (pipe(keys) != 0) return 1;

  const pid_t child = fork();
  if (child == 0) {
    close(keys[1]);
    WaitAsReceiver(device.data(), keys[0]);
  }
  close(keys[0]);
  const timespec wait{seconds, 0};
  nanosleep(&wait, nullptr);
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);

  const double used = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  const bool waited = WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM;
  std::printf("receiver waiting %d s for bytes: %.2f ms of processor time (limit %.0f ms)%s\n",
              seconds, used, kLimitMilliseconds, waited ? "" : " -- the wait did not last");
  return waited && used < kLimitMilliseconds ? 0 : 1;
}
